/*
 * Makes a tile the first time its socket is asked for and lays all tiles out again whenever one is
 * added, the fill mode changes or a resize alters the outcome. place() does the layout; in fill
 * mode it takes columns and scale from filling(), which tries each column count against the space
 * shown. The tiles are children of the host widget, and the map only points to them.
 */
#include "tile_grid.h"

#include "tile.h"
#include "socket_label.h"

#include <QEvent>
#include <QGridLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace tervik {

namespace {

constexpr int TILE_WIDTH = 290;
// Full screen grows the words no further: a tile's words twelve times their size say no more.
constexpr double LARGEST_SCALE = 4;

}  // namespace

TileGrid::TileGrid(std::size_t blocks,
                   std::function<void(const std::string& socket, const QString& typed)> renamed,
                   std::function<QString(const std::string& socket)> label_of,
                   std::function<void(const std::string& socket, QMenu& menu)> fill_menu)
    : blocks_(blocks), renamed_(std::move(renamed)), label_of_(std::move(label_of)),
      fill_menu_(std::move(fill_menu)),
      host_(new QWidget), grid_(new QGridLayout(host_)) {
  host_->installEventFilter(this);
}

Tile* TileGrid::tile_for(const std::string& socket, const std::string& port) {
  // A radio without a known socket is kept under its port, and that port then stands as the tile's
  // socket() and in both callbacks.
  const std::string key = socket.empty() ? port : socket;
  if (const auto found = tiles_.find(key); found != tiles_.end()) return found->second;
  auto* tile = new Tile(key, blocks_, [this, key](const QString& typed) { renamed_(key, typed); }, host_);
  tile->set_label(label_of_(key));
  tile->on_menu([this, key](QMenu& menu) { fill_menu_(key, menu); });
  // The tile enters the map before place(), which lays out only what the map holds.
  tiles_[key] = tile;
  place();
  return tile;
}

void TileGrid::fill(bool on) {
  if (on == fill_) return;
  fill_ = on;
  place();
}

QSize TileGrid::space() const {
  // In a scroll area the host grows with what it holds: the viewport is the space shown.
  const QWidget* shown = host_->parentWidget() ? host_->parentWidget() : host_;
  return shown->size();
}

// Needs at least one tile, as it measures with the first. Any tile will do: full_height() depends
// on fonts and margins, not on the tile's texts.
std::pair<int, double> TileGrid::filling(std::size_t count) const {
  const QSize room = space();
  const QMargins margins = grid_->contentsMargins();
  const int gap = std::max(0, grid_->spacing());
  const int width = room.width() - margins.left() - margins.right();
  const int height = room.height() - margins.top() - margins.bottom();
  const Tile* any = tiles_.begin()->second;
  std::pair<int, double> best{1, 1};
  for (int columns = 1; columns <= static_cast<int>(count); ++columns) {
    const int rows = (static_cast<int>(count) + columns - 1) / columns;
    const int cell_width = (width - (columns - 1) * gap) / columns;
    const int cell_height = (height - (rows - 1) * gap) / rows;
    // The width gives the first guess, rounded down to a twentieth: a cell of 600 gives 41.4
    // twentieths, so 2.05. The height then lowers it in steps of 0.05. The small margin below
    // makes equal scales keep the fewer columns, despite rounding.
    double scale = std::min(LARGEST_SCALE, std::floor(cell_width * 20.0 / TILE_WIDTH) / 20);
    while (scale > 1 && any->full_height(scale) > cell_height) scale -= 0.05;
    if (cell_width >= TILE_WIDTH && std::max(scale, 1.0) > best.second + 1e-9)
      best = {columns, std::max(scale, 1.0)};
  }
  // If no column count lets the words grow, the tiles stand as many to a row as the width takes:
  // 1000 / 290 gives 3.
  if (best.second <= 1) best.first = std::max(1, room.width() / TILE_WIDTH);
  return best;
}

void TileGrid::place() {
  std::vector<Tile*> ordered;
  for (const auto& [socket, tile] : tiles_) ordered.push_back(tile);
  std::sort(ordered.begin(), ordered.end(),
            [](const Tile* a, const Tile* b) { return socket_before(a->socket(), b->socket()); });
  // At least one column, even in a host narrower than a tile, because the cell positions below are
  // divided by it.
  columns_ = std::max(1, host_->width() / TILE_WIDTH);
  scale_ = 1;
  if (fill_ && !ordered.empty()) std::tie(columns_, scale_) = filling(ordered.size());
  // All tiles leave the grid before any is put back, since a grid cell can hold more than one
  // widget; removal does not delete them. With 3 columns, index 5 goes to row 1, column 2.
  for (Tile* tile : ordered) grid_->removeWidget(tile);
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    ordered[i]->set_scale(scale_);
    grid_->addWidget(ordered[i], static_cast<int>(i) / columns_, static_cast<int>(i) % columns_);
    ordered[i]->show();
  }
  // Full screen, the rows and columns in use share the space; else the tiles keep their
  // size in the top left corner.
  const int rows = (static_cast<int>(ordered.size()) + columns_ - 1) / columns_;
  // The grid's row and column counts do not shrink, so those left from an earlier layout get
  // stretch 0, or they would take a share of the space.
  for (int row = 0; row < grid_->rowCount(); ++row) grid_->setRowStretch(row, fill_ && row < rows ? 1 : 0);
  for (int column = 0; column < grid_->columnCount(); ++column)
    grid_->setColumnStretch(column, fill_ && column < columns_ ? 1 : 0);
  grid_->setAlignment(fill_ ? Qt::Alignment() : Qt::AlignTop | Qt::AlignLeft);
  // Tab goes through the tiles in the hub's order.
  for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

bool TileGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) {
    if (fill_) {
      // Laying out can itself resize the host, so place() runs only when the columns or the scale
      // would differ; otherwise each layout could set off another.
      if (!tiles_.empty() && filling(tiles_.size()) != std::pair(columns_, scale_)) place();
    } else if (std::max(1, host_->width() / TILE_WIDTH) != columns_) {
      place();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tervik
