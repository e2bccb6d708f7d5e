#include "platform/gfx/QtCanvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/gfx/QtAnsiText.h"
#include "platform/gfx/QtFont.h"

namespace gfx {

namespace {
// Qt's font system needs the GUI application object; without it Qt would abort the process.
void RequireFonts() {
    if (!QGuiApplication::instance())
        throw std::logic_error("Text drawing needs the GUI application to be created first");
}
}  // namespace

QImage ImageOf(const Bitmap& bitmap) {
    if (bitmap.Empty())
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                  bitmap.BytesPerLine(), QImage::Format_RGB32);
}

Bitmap BitmapOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap out(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        std::copy_n(line, rgb.width(), out.Data() + static_cast<std::size_t>(y) * rgb.width());
    }
    return out;
}

// The painter of a batch on the canvas's bitmap. It is the canvas's own, so its state carries
// from one call to the next: the pen, brush and font it holds are remembered and set again only
// when the canvas's differ.
struct QtCanvas::Batch {
    explicit Batch(Bitmap& b)
        : image(reinterpret_cast<uchar*>(b.Data()), b.Width(), b.Height(), b.BytesPerLine(),
                QImage::Format_RGB32),
          painter(&image) {
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    QImage image;
    QPainter painter;
    std::optional<TPen> pen;  // nothing: the painter's pen was set by a drawing call
    std::optional<TBrush> brush;
    std::optional<TFont> font;  // its colour unused
};

class QtCanvas::Session {
  public:
    explicit Session(QtCanvas& canvas) : canvas_(canvas) {
        if (canvas.batch_) {
            painter_ = &canvas.batch_->painter;
            canvas.ApplyToBatch();
            return;
        }
        if (canvas.painter_) {
            painter_ = canvas.painter_;
            painter_->save();
        } else {
            Bitmap& b = *canvas.bitmap_;
            if (b.Empty())
                return;  // nothing to paint on
            image_.emplace(reinterpret_cast<uchar*>(b.Data()), b.Width(), b.Height(),
                           b.BytesPerLine(), QImage::Format_RGB32);
            own_.emplace(&*image_);
            painter_ = &*own_;
        }
        painter_->setRenderHint(QPainter::Antialiasing, false);
        canvas.Apply(*painter_);
    }
    ~Session() {
        if (own_)
            own_->end();
        else if (painter_ && !canvas_.batch_)
            painter_->restore();
    }
    QPainter& operator*() { return *painter_; }
    QPainter* operator->() { return painter_; }
    bool Active() const { return painter_ && painter_->isActive(); }
    // The call set the painter's pen or brush itself: a batch sets them again next time.
    void PenChanged() {
        if (canvas_.batch_)
            canvas_.batch_->pen.reset();
    }
    void BrushChanged() {
        if (canvas_.batch_)
            canvas_.batch_->brush.reset();
    }
    // The canvas's font on the painter, set only when its face, size or style differs from the
    // one there (the colour is the pen's).
    void UseCanvasFont() {
        TFont face = canvas_.Font;
        face.Color = clBlack;
        if (canvas_.batch_ && canvas_.batch_->font == face)
            return;
        painter_->setFont(ToQFont(face, canvas_.fontDpi_));
        if (canvas_.batch_)
            canvas_.batch_->font = std::move(face);
    }

  private:
    QtCanvas& canvas_;
    std::optional<QImage> image_;
    std::optional<QPainter> own_;
    QPainter* painter_ = nullptr;
};

QtCanvas::QtCanvas(Bitmap& bitmap) : bitmap_(&bitmap) {}
QtCanvas::QtCanvas(QPainter& painter, int fontDpi) : painter_(&painter), fontDpi_(fontDpi) {}
QtCanvas::~QtCanvas() {
    EndBatch();
}

void QtCanvas::BeginBatch() {
    if (painter_ || !bitmap_ || bitmap_->Empty())
        return;
    batch_ = std::make_unique<Batch>(*bitmap_);
    painter_ = &batch_->painter;
}

void QtCanvas::EndBatch() {
    if (!batch_)
        return;
    painter_ = nullptr;
    batch_->painter.end();
    batch_.reset();
}

void QtCanvas::ApplyToBatch() {
    if (batch_->pen != Pen) {
        ApplyPen(batch_->painter);
        batch_->pen = Pen;
    }
    if (batch_->brush != Brush) {
        ApplyBrush(batch_->painter);
        batch_->brush = Brush;
    }
}

void QtCanvas::Apply(QPainter& painter) const {
    ApplyPen(painter);
    ApplyBrush(painter);
}

void QtCanvas::ApplyPen(QPainter& painter) const {
    if (Pen.Style == PenStyle::Clear) {
        painter.setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(Pen.Color));
        pen.setWidth(Pen.Width > 1 ? Pen.Width : 0);
        switch (Pen.Style) {
            case PenStyle::Dash:
                pen.setStyle(Qt::DashLine);
                break;
            case PenStyle::Dot:
                pen.setStyle(Qt::DotLine);
                break;
            case PenStyle::DashDot:
                pen.setStyle(Qt::DashDotLine);
                break;
            default:
                pen.setStyle(Qt::SolidLine);
        }
        painter.setPen(pen);
    }
}

void QtCanvas::ApplyBrush(QPainter& painter) const {
    if (Brush.Style == BrushStyle::Clear)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(ToQColor(Brush.Color));
}

void QtCanvas::Line(TPoint from, TPoint to) {
    if (Pen.Style == PenStyle::Clear)
        return;
    // Step back one pixel along the major axis so the end point stays undrawn.
    const int dx = to.X - from.X;
    const int dy = to.Y - from.Y;
    TPoint last = to;
    if (std::abs(dx) >= std::abs(dy)) {
        last.X = to.X - (dx > 0 ? 1 : -1);
        last.Y =
            from.Y + static_cast<int>(std::lround(static_cast<double>(last.X - from.X) * dy / dx));
    } else {
        last.Y = to.Y - (dy > 0 ? 1 : -1);
        last.X =
            from.X + static_cast<int>(std::lround(static_cast<double>(last.Y - from.Y) * dx / dy));
    }
    Session p(*this);
    if (!p.Active())
        return;
    if (bitmap_ && Pen.Style == PenStyle::Solid && Pen.Width > 1 && Pen.Width % 2 == 0 &&
        (from.X == last.X || from.Y == last.Y)) {
        // A solid line of even width along an axis covers just the rectangle of its square
        // caps, half the width around each end; filled as that rectangle it paints the very
        // pixels, without the cost of the stroker.
        const std::int64_t half = std::min(Pen.Width, 1 << 20) / 2;
        const auto bound = [](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30));
        };
        const QPoint topLeft(bound(std::int64_t{std::min(from.X, last.X)} - half),
                             bound(std::int64_t{std::min(from.Y, last.Y)} - half));
        const QPoint bottomRight(bound(std::int64_t{std::max(from.X, last.X)} + half - 1),
                                 bound(std::int64_t{std::max(from.Y, last.Y)} + half - 1));
        p->fillRect(QRect(topLeft, bottomRight), ToQColor(Pen.Color));
        return;
    }
    p->drawLine(from.X, from.Y, last.X, last.Y);
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    Session p(*this);
    if (!p.Active())
        return;
    if (Brush.Style != BrushStyle::Clear)
        p->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(Brush.Color));
    if (Pen.Style != PenStyle::Clear) {
        p->setBrush(Qt::NoBrush);
        p.BrushChanged();
        // A cosmetic pen's drawRect covers width + 1 pixels: ask for one less.
        p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    }
}

void QtCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    Session p(*this);
    if (!p.Active())
        return;
    // As for Rectangle: the outline of a cosmetic pen covers one pixel more than asked.
    p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void QtCanvas::FillRect(const TRect& r) {
    if (r.Width() <= 0 || r.Height() <= 0 || Brush.Style == BrushStyle::Clear)
        return;
    Session p(*this);
    if (!p.Active())
        return;
    p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(Brush.Color));
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
    if (text.empty() || (bitmap_ && bitmap_->Empty()))
        return;
    RequireFonts();
    Session p(*this);
    if (!p.Active())
        return;
    // Only text needs the font; setting it for every line would cost more than the line.
    p.UseCanvasFont();
    const QString s = AnsiToQString(text);
    const QFontMetrics fm(p->font());
    const QRect box(x, y, fm.horizontalAdvance(s), fm.height());
    if (Brush.Style != BrushStyle::Clear)
        p->fillRect(box, ToQColor(Brush.Color));
    p->setPen(ToQColor(Font.Color));
    p.PenChanged();
    p->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
}

int QtCanvas::TextWidth(const std::string& text) {
    RequireFonts();
    return QFontMetrics(ToQFont(Font, fontDpi_)).horizontalAdvance(AnsiToQString(text));
}

int QtCanvas::TextHeight(const std::string&) {
    RequireFonts();
    return QFontMetrics(ToQFont(Font, fontDpi_)).height();
}

void QtCanvas::SetPixel(int x, int y, TColor color) {
    if (bitmap_) {
        bitmap_->SetPixel(x, y, color);
        return;
    }
    Session p(*this);
    if (!p.Active())
        return;
    p->setPen(ToQColor(color));
    p.PenChanged();
    p->drawPoint(x, y);
}

void QtCanvas::Draw(int x, int y, const Bitmap& bitmap) {
    if (bitmap.Empty())
        return;
    Session p(*this);
    if (!p.Active())
        return;
    p->drawImage(x, y, ImageOf(bitmap));
}

void QtCanvas::StretchDraw(const TRect& target, const Bitmap& bitmap) {
    if (bitmap.Empty() || target.Width() <= 0 || target.Height() <= 0)
        return;
    Session p(*this);
    if (!p.Active())
        return;
    p->drawImage(QRect(target.Left, target.Top, target.Width(), target.Height()), ImageOf(bitmap));
}

}  // namespace gfx
