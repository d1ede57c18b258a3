/*
 * Paints a small shape once into a transparent image and returns that same stamp for each later
 * request with an equal key. A request tries the last answer, then the map, and only then paints.
 * Nothing is removed from the map, so a returned pointer stays good while the ShapeStamps lives.
 */
#include "shape_stamps.h"


#include <QColor>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace morvo {

const ShapeStamps::Stamp* ShapeStamps::remembered(const std::vector<std::int64_t>& key, const Stamp& stamp) const
{
    last_key_ = key;
    last_ = &stamp;
    return last_;
}

const ShapeStamps::Stamp* ShapeStamps::find(const std::vector<std::int64_t>& key) const
{
    if (last_ != nullptr && key == last_key_)
        return last_;
    const auto found = stamps_.find(key);
    return found == stamps_.end() ? nullptr : remembered(key, found->second);
}

const ShapeStamps::Stamp* ShapeStamps::stamp(const std::vector<std::int64_t>& key, int width, int height,
                                             int margin, const std::function<void(QPainter&)>& paint)
{
    if (const Stamp* found = find(key))
        return found;
    if (width < 0 || height < 0 || width > largest_side || height > largest_side || stamps_.size() >= most_stamps)
        return nullptr;
    Stamp made;
    // The box includes both its ends, hence the extra pixel: width 10 with margin 3 gives 17
    // columns, the origin at column 3.
    made.image = QImage(width + 2 * margin + 1, height + 2 * margin + 1, QImage::Format_ARGB32_Premultiplied);
    made.offset = QPoint(-margin, -margin);
    if (made.image.isNull())
        return nullptr;
    made.image.fill(Qt::transparent);
    {
        QPainter painter(&made.image);
        painter.translate(margin, margin);
        paint(painter);
    }
    made.copies = true;
    for (int y = 0; y < made.image.height() && made.copies; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(made.image.constScanLine(y));
        for (int x = 0; x < made.image.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha != 0 && alpha != 255) {
                // The runs gathered so far stay behind but are incomplete, so they count only
                // while copies is true.
                made.copies = false;
                break;
            }
            if (alpha == 0)
                continue;
            // A new row or a gap starts a run: a first row opaque at 2, 3 and 5 gives lengths 2
            // and 1, the second run's first being 2.
            if (made.runs.empty() || made.runs.back().y != y || made.runs.back().x + made.runs.back().length != x)
                made.runs.push_back({x, y, 0, made.covering.size()});
            ++made.runs.back().length;
            made.covering.push_back(row[x]);
        }
    }
    return remembered(key, stamps_.emplace(key, std::move(made)).first->second);
}

}  // namespace morvo
