#include "tile_grid.h"

#include "tile.h"
#include "socket_label.h"

#include <QEvent>
#include <QGridLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tervik {

namespace {

constexpr int TILE_WIDTH = 290;

}  // namespace

TileGrid::TileGrid(std::size_t blocks,
                   std::function<void(const std::string& socket, const QString& typed)> renamed,
                   std::function<QString(const std::string& socket)> label_of,
                   std::function<void(const std::string& socket, QMenu& menu)> fill_menu)
    : blocks_(blocks), renamed_(std::move(renamed)), label_of_(std::move(label_of)),
      fill_menu_(std::move(fill_menu)),
      host_(new QWidget), grid_(new QGridLayout(host_)) {
  grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  host_->installEventFilter(this);
}

Tile* TileGrid::tile_for(const std::string& socket, const std::string& port) {
  const std::string key = socket.empty() ? port : socket;
  if (const auto found = tiles_.find(key); found != tiles_.end()) return found->second;
  auto* tile = new Tile(key, blocks_, [this, key](const QString& typed) { renamed_(key, typed); }, host_);
  tile->set_label(label_of_(key));
  tile->on_menu([this, key](QMenu& menu) { fill_menu_(key, menu); });
  tiles_[key] = tile;
  place();
  return tile;
}

void TileGrid::place() {
  std::vector<Tile*> ordered;
  for (const auto& [socket, tile] : tiles_) ordered.push_back(tile);
  std::sort(ordered.begin(), ordered.end(),
            [](const Tile* a, const Tile* b) { return socket_before(a->socket(), b->socket()); });
  columns_ = std::max(1, host_->width() / TILE_WIDTH);
  for (Tile* tile : ordered) grid_->removeWidget(tile);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    grid_->addWidget(ordered[i], static_cast<int>(i) / columns_, static_cast<int>(i) % columns_);
    ordered[i]->show();
  }
  // Tab goes through the tiles in the hub's order.
  for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

bool TileGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize &&
      std::max(1, host_->width() / TILE_WIDTH) != columns_)
    place();
  return QObject::eventFilter(watched, event);
}

}  // namespace tervik
