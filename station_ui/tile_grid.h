// The station's tiles: one for each USB socket that has held a radio since the window
// opened (a radio whose socket is not known has its port's), in the hub's order, as many
// to a row as the width takes, and Tab through them in that order. Full screen, they share
// the whole space in the rows and columns that make them largest, their words grown with
// them.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <utility>

class QGridLayout;
class QMenu;
class QWidget;

namespace tervik {

class Tile;

class TileGrid : public QObject {
 public:
  // `renamed` hears a socket's name as typed on its tile; `label_of` gives the name a
  // socket has now; each tile shows `blocks` blocks.
  // `fill_menu` fills a tile's menu.
  TileGrid(std::size_t blocks, std::function<void(const std::string& socket, const QString& typed)> renamed,
           std::function<QString(const std::string& socket)> label_of,
           std::function<void(const std::string& socket, QMenu& menu)> fill_menu);

  // The widget that holds the tiles, for a scroll area to take.
  QWidget* host() const { return host_; }
  // The tile of `socket` (or of `port` where the socket is not known), made if new.
  Tile* tile_for(const std::string& socket, const std::string& port);
  // By socket (the port where none).
  const std::map<std::string, Tile*>& tiles() const { return tiles_; }
  // Whether the tiles fill the space they are given (full screen) or keep their own size.
  void fill(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  QSize space() const;  // what the tiles are shown in
  // Full screen: the columns that give the tiles their largest words, and that scale.
  std::pair<int, double> filling(std::size_t count) const;

  std::size_t blocks_;
  std::function<void(const std::string&, const QString&)> renamed_;
  std::function<QString(const std::string&)> label_of_;
  std::function<void(const std::string&, QMenu&)> fill_menu_;
  QWidget* host_;
  QGridLayout* grid_;
  std::map<std::string, Tile*> tiles_;
  int columns_ = 0;
  bool fill_ = false;
  double scale_ = 1;
};

}  // namespace tervik
