// The sockets' names in the user's settings (QSettings, organisation and application
// "Tervik"), by USB path. A settings file that cannot be read, or a name that is not
// text, is left out and said once (problem()).
#pragma once

#include <QString>

#include <map>
#include <string>

namespace tervik {

class SocketLabels {
 public:
  SocketLabels();  // reads them now

  // The name typed for `socket`, "" where none.
  std::string label(const std::string& socket) const;
  // Keeps `typed` for `socket` ("" drops its name). Returns false where the settings
  // cannot be written.
  bool set(const std::string& socket, const std::string& typed);
  // What was wrong with the settings as they were read, in the user's words; "" if all
  // was well.
  const std::string& problem() const { return problem_; }

 private:
  std::map<std::string, std::string> labels_;
  std::string problem_;
};

}  // namespace tervik
