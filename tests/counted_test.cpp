// Russian counts take the word their number's end asks for, and the Stop question says
// one radio as one.
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

namespace tervik {
namespace {

TEST(Counted, TheWordFollowsTheNumbersEnd) {
  // The last two digits decide before the last one does: 21 and 101 take the same word as 1, yet
  // 11 and 111 take the one used for 0 and 5, as do 12, 14 and 112.
  const struct {
    std::size_t count;
    std::string_view word;
  } cases[] = {{0, "раций"},  {1, "рация"},   {2, "рации"},   {4, "рации"},  {5, "раций"},
               {11, "раций"}, {12, "раций"},  {14, "раций"},  {20, "раций"}, {21, "рация"},
               {22, "рации"}, {25, "раций"},  {101, "рация"}, {111, "раций"}, {112, "раций"},
               {1001, "рация"}, {1004, "рации"}};
  // The three forms go in as those for 1, 2 and 5, and the result is the bare word without the
  // number.
  for (const auto& c : cases)
    EXPECT_EQ(text::counted(c.count, "рация", "рации", "раций"), c.word) << c.count;
}

TEST(Counted, TheStopQuestion) {
  EXPECT_TRUE(text::stop_question(1).starts_with("Сейчас записывается рация: 1. Если прервать "
                                                 "запись, она останется без прошивки; её "))
      << text::stop_question(1);
  // Beyond the noun, the verb and both pronouns turn plural here, so the prefix runs on far enough
  // to cover them.
  EXPECT_TRUE(text::stop_question(2).starts_with("Сейчас записывается рации: 2. Если прервать "
                                                 "запись, они останутся без прошивки; их "))
      << text::stop_question(2);
  // These prefixes end at the number, so they pin the noun alone.
  EXPECT_TRUE(text::stop_question(5).starts_with("Сейчас записывается раций: 5."));
  EXPECT_TRUE(text::stop_question(21).starts_with("Сейчас записывается рация: 21."));
}

}  // namespace
}  // namespace tervik
