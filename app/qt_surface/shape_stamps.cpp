#include "shape_stamps.h"

#include <QPainter>

#include <utility>

namespace morvo {

const ShapeStamps::Stamp* ShapeStamps::stamp(const std::vector<std::int64_t>& key, int width, int height,
                                             int margin, const std::function<void(QPainter&)>& paint)
{
    if (const auto found = stamps_.find(key); found != stamps_.end())
        return &found->second;
    if (width < 0 || height < 0 || width > largest_side || height > largest_side || stamps_.size() >= most_stamps)
        return nullptr;
    Stamp made{QImage(width + 2 * margin + 1, height + 2 * margin + 1, QImage::Format_ARGB32_Premultiplied),
               QPoint(-margin, -margin)};
    if (made.image.isNull())
        return nullptr;
    made.image.fill(Qt::transparent);
    {
        QPainter painter(&made.image);
        painter.translate(margin, margin);
        paint(painter);
    }
    return &stamps_.emplace(key, std::move(made)).first->second;
}

}  // namespace morvo
