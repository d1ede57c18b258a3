#pragma once

// Small shapes drawn on a bitmap again and again (the symbols of thousands
// of measurements) are painted once into a stamp, which is then copied to
// each place. Aliased drawing does not depend on where a shape lies in
// whole pixels, so the copied pixels are the ones the painter would set.

#include <QImage>
#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QPainter;

namespace morvo {

class ShapeStamps {
public:
    // Shapes whose box is larger than this, in pixels, are drawn as they come.
    static constexpr int largest_side = 64;
    // Past this many different shapes, new ones are drawn as they come.
    static constexpr std::size_t most_stamps = 4096;

    // A row of the stamp's pixels that cover whatever lies under them.
    struct Run {
        int x;
        int y;
        int length;
        std::size_t first;  // in `covering`
    };

    struct Stamp {
        QImage image;
        QPoint offset;  // of the image's top left from the shape's origin
        // Whether each pixel either covers what lies under it or leaves it
        // be: the stamp is then its runs, to be copied as they are.
        bool copies = false;
        std::vector<Run> runs;
        std::vector<std::uint32_t> covering;
    };

    // The stamp of the shape the key describes (its pens, colours and
    // corners relative to its origin), if it has been painted.
    const Stamp* find(const std::vector<std::int64_t>& key) const;

    // The same, painted by `paint` the first time: `paint` draws the shape
    // at its origin on the painter it is given, and everything it draws
    // lies within `margin` pixels of the box (0, 0, width, height). Null
    // when the shape is too large or there are too many stamps already.
    const Stamp* stamp(const std::vector<std::int64_t>& key, int width, int height, int margin,
                       const std::function<void(QPainter&)>& paint);

private:
    const Stamp* remembered(const std::vector<std::int64_t>& key, const Stamp& stamp) const;

    std::map<std::vector<std::int64_t>, Stamp> stamps_;
    // The stamp last asked for: a figure's symbols mostly come alike, one
    // after another. The map's entries stay where they are as it grows.
    mutable std::vector<std::int64_t> last_key_;
    mutable const Stamp* last_ = nullptr;
};

}  // namespace morvo
