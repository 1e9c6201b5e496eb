#pragma once
// Picture box: a windowed constituent with persistent drawing. Everything
// drawn through the TwipsCanvas methods goes into an image kept by the box
// (the old platform's AutoRedraw), so the drawing survives repaints, hiding
// and resizes: growing the box keeps the drawing and fills the new area with
// BackColor, shrinking keeps the hidden part for a later growth. Cls clears
// the drawing to BackColor and puts the current position at (0, 0); setting
// BackColor clears as well, as it did on the old platform.
//
// The image is made when the box is first drawn on; until then the box
// paints BackColor.
//
// Coordinates are twips inside the border (ScaleWidth x ScaleHeight). The box
// hosts windowless constituents (they paint above the drawing) and windowed
// ones (child widgets). Align docks the box to its parent: 1 top, 2 bottom
// (full width), 3 left, 4 right (full height), 0 none; the box follows the
// parent's resizes. Mouse signals report twips inside the border.

#include "MouseArgs.h"
#include "StdPicture.h"
#include "TwipsCanvas.h"
#include "TwipsPlacement.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace crt {

class PictureBox : public QWidget, public TwipsCanvas, public TwipsPlacement {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent);
    ~PictureBox() override;

    void Cls();
    // The drawing between beginBatch and endBatch shares one painter and
    // ends in one repaint of all it touched (batches nest).
    void beginBatch();
    void endBatch();
    class Batch {
    public:
        explicit Batch(PictureBox& box) : m_box(box) { m_box.beginBatch(); }
        ~Batch() { m_box.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PictureBox& m_box;
    };
    OleColor Point(double x, double y) const;  // colour of the drawing there; -1 outside

    OleColor backColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);         // 0..1, else 380
    qint16 align() const { return m_align; }
    void setAlign(qint16 align);               // 0..4, else 380
    PictureRef picture() const { return m_picture; }
    void setPicture(PictureRef picture);       // painted under the drawing, at (0, 0)
    using TwipsCanvas::font;
    void setFont(FontRef font) override;
    QString toolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    double scaleWidth() const;
    double scaleHeight() const;
    // The persistent image; null before the box is first drawn on.
    const QImage& drawing() const { return m_image; }
    // The size of the image the box draws into next: its inside, or the
    // image it has if that is larger and within the bound.
    QSize drawingSize() const;
    // Takes `image`, of drawingSize(), as the drawing, as though it had been
    // drawn; the box repaints.
    void setDrawing(const QImage& image);

signals:
    void Click();
    void DblClick();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void Resize();

protected:
    QPainter* beginDraw() override;
    void endDraw(const QRectF& touchedPixels) override;
    double pixelsPerTwip() const override { return 1.0 / 15.0; }
    QPaintDevice* metricsDevice() override;
    OleColor backColorForText() const override { return m_backColor; }

    bool event(QEvent* event) override;  // no error leaves the handlers
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureImageSize();
    void applyAlign();

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    int m_batchDepth = 0;
    QRect m_batchTouched;
    OleColor m_backColor = 0x8000000F;
    qint16 m_borderStyle = 1;
    qint16 m_align = 0;
    PictureRef m_picture;
    QMetaObject::Connection m_fontConnection;
    bool m_afterDouble = false;
};

}
