// Laying the graphics screen out in terminal pixels and finding what changed. Changes are
// found per character cell the scaled picture covers, then joined: along a row across gaps of
// a cell or two (a picture's header costs more than a few cells' pixels), and down while the
// rows below change over the same columns.
#include "pixel_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillwork {

namespace {

constexpr double monitor_shape = 4.0 / 3.0;
// The logarithm weighs too wide and too tall alike: twice the shape and half of it are equally far
// off.
constexpr double shape_tolerance = 0.02;  // |ln(shape / 4:3)|
constexpr int largest_factor = 16;
constexpr int joined_gap = 2;  // unchanged cells between two changes that one picture still covers

// Changed cells that become one rectangle; all four bounds are inclusive.
struct CellRun {
    int first, last;  // columns from 0
    int top, bottom;  // rows from 0
};

}  // namespace

// For 640×200 in a room of 1300×900, factor 1 gives 640×480, exactly 4:3. Factor 2 wants 960 rows
// but gets 900, an error of about 0.065, so {1, 480} stays. With 960 rows of room, factor 2 wins.
PictureScale choose_scale(int width, int height, PixelSize room) {
    PictureScale best;
    double best_error = 0;
    for (int x = 1; x <= largest_factor && width * x <= room.width; ++x) {
        const int wanted = static_cast<int>(std::lround(width * x / monitor_shape));
        const int shown = std::max(height, std::min(wanted, room.height));
        // Only happens when the room is lower than the plane itself, so no larger factor could
        // help.
        if (shown > room.height) break;
        const double error = std::abs(std::log(static_cast<double>(width * x) / shown / monitor_shape));
        const bool inside = error <= shape_tolerance;
        // Factors rise, so a later one inside the tolerance replaces an earlier one. One outside
        // it has a larger error than any inside and cannot displace it.
        if (!best.fits() || inside || error < best_error) {
            best = {x, shown};
            best_error = error;
        }
    }
    return best;
}

bool PixelPicture::lay_out(const Screen& screen, PixelSize cell, int columns, int rows, PixelSize limit) {
    const auto room_along = [](int cell_length, int cells, int largest) {
        // Multiplied in 64 bits and clamped before narrowing, so large cell sizes or counts do not
        // overflow an int.
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{cell_length} * cells, 0, largest));
    };
    PixelSize room{room_along(cell.width, columns, largest_terminal_picture.width),
                   room_along(cell.height, rows - 1, largest_terminal_picture.height)};
    if (limit.known()) room = {std::min(room.width, limit.width), std::min(room.height, limit.height)};
    const PictureScale scale = choose_scale(screen.pixel_width(), plane_height, room);
    // On failure the previous layout is left as it was.
    if (!scale.fits()) return false;
    // With any of these changed, the cells on the terminal no longer correspond to the new grid,
    // so comparing with the last frame would miss cells.
    if (scale.x != scale_.x || scale.height != scale_.height || cell.width != cell_.width || cell.height != cell_.height ||
        screen.mode != mode_)
        known_ = false;
    scale_ = scale;
    cell_ = cell;
    mode_ = screen.mode;
    // Rounded up to count a cell covered in part: 640 pixels over cells of 9 take 72.
    columns_ = (screen.pixel_width() * scale.x + cell.width - 1) / cell.width;
    rows_ = (scale.height + cell.height - 1) / cell.height;
    return true;
}

std::pair<int, int> PixelPicture::pixel_at_cell(int column, int row) const {
    if (!scale_.fits() || !cell_.known()) return {-1, -1};
    const std::int64_t x = std::int64_t{column - 1} * cell_.width + cell_.width / 2;
    const std::int64_t y = std::int64_t{row - 1} * cell_.height + cell_.height / 2;
    // A cell well outside the picture is capped at the plane's width or height, one past its last
    // pixel.
    return {static_cast<int>(std::min<std::int64_t>(x / scale_.x, plane_width)),
            static_cast<int>(std::min<std::int64_t>(y * plane_height / scale_.height, plane_height))};
}

// Marks the dirty cells, joins them into runs row by row, and turns the runs into rectangles. The
// frame is recorded as shown at once, so the caller must paint what it gets or call forget().
std::vector<PixelRect> PixelPicture::changes(const Screen& screen, std::string_view notice) {
    const Frame& frame = composer_.compose(screen, RealClock::now(), notice);
    const ScaledPicture picture{frame, scale_};
    std::vector<std::uint8_t> dirty(static_cast<std::size_t>(columns_) * rows_, known_ ? 0 : 1);
    const int sx = scale_.x;
    if (known_)
        for (int y = 0; y < plane_height; ++y) {
            const std::uint8_t* now = frame.row(y);
            // Rows lie `plane_width` apart even when the frame is narrower; only its own width is
            // compared.
            const std::uint8_t* before = shown_.data() + y * plane_width;
            if (std::memcmp(now, before, static_cast<std::size_t>(frame.width)) == 0) continue;
            // A screen row can straddle two cell rows: at height 480 for 200 rows, row 6 covers
            // terminal pixels 15 and 16, which with cells 16 high lie in cell rows 0 and 1.
            const int top = picture.first_row(y) / cell_.height, bottom = (picture.first_row(y + 1) - 1) / cell_.height;
            for (int x = 0; x < frame.width; ++x) {
                if (now[x] == before[x]) continue;
                const int left = x * sx / cell_.width, right = ((x + 1) * sx - 1) / cell_.width;
                for (int row = top; row <= bottom; ++row)
                    std::fill_n(dirty.begin() + row * columns_ + left, right - left + 1, std::uint8_t{1});
            }
        }
    std::memcpy(shown_.data(), frame.pixels.data(), shown_.size());
    known_ = true;

    // `open` holds the runs that reach the row above and may still grow down; `done` those that
    // have ended.
    std::vector<CellRun> open, done;
    for (int row = 0; row < rows_; ++row) {
        std::vector<CellRun> runs;
        const std::uint8_t* line = dirty.data() + row * columns_;
        for (int column = 0; column < columns_;) {
            if (!line[column]) {
                ++column;
                continue;
            }
            CellRun run{column, column, row, row};
            // The limit moves with the run's end, so changes at columns 1, 4 and 7 become one run,
            // while 1 and 5 stay apart.
            for (int next = column + 1; next < columns_ && next <= run.last + joined_gap + 1; ++next)
                if (line[next]) run.last = next;
            runs.push_back(run);
            column = run.last + 1;
        }
        std::vector<CellRun> still_open;
        for (CellRun& run : runs) {
            // Only a run over exactly the same columns continues downward, which keeps each shape
            // a rectangle.
            const auto above = std::find_if(open.begin(), open.end(), [&](const CellRun& o) {
                return o.first == run.first && o.last == run.last;
            });
            if (above != open.end()) {
                run.top = above->top;
                open.erase(above);
            }
            still_open.push_back(run);
        }
        // Runs that were continued have been taken out of `open`, so those left ended on the row
        // above.
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(still_open);
    }
    // The runs that reach the bottom row have no later row to close them.
    done.insert(done.end(), open.begin(), open.end());

    std::vector<PixelRect> rects;
    for (const CellRun& run : done) {
        const int x = run.first * cell_.width, y = run.top * cell_.height;
        // Cut at the picture's edge, since the last cell across or down may be covered only in
        // part.
        rects.push_back({x, y, std::min((run.last + 1) * cell_.width, picture.scaled_width()) - x,
                         std::min((run.bottom + 1) * cell_.height, picture.scaled_height()) - y, run.top + 1,
                         run.first + 1});
    }
    // Runs were collected in the order they ended, so they are sorted by where they start, top to
    // bottom and left to right.
    std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return rects;
}

}  // namespace quillwork
