#pragma once
// Controls a user would call broken, found on live widgets: pictures that the widgets' style sheets name
// but the compiled resources lack (names put together at run time included), visible push buttons that
// draw nothing of their own (no text, no icon, no style-sheet image), visible labels whose text needs more
// room than the label has (wider than a one-line label; more lines than a wrapped label holds, or a word
// wider than it) and texts that widgets paint (their own paint events, labels and buttons alike) where the
// widget, or one of the widgets it lies in, cuts them off, where a sibling stacked above paints over them, or
// in a font too small to read; and what a screen reader reads of the windows, controls and rows shown.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

// The paths of a style sheet's url(...) entries.
inline QStringList globalStyleSheetPictures(const QString& strSheet) {
    static const QRegularExpression kUrl(QStringLiteral("url\\(\\s*[\"']?([^\"')]+?)[\"']?\\s*\\)"));
    QStringList listPaths;
    for (auto it = kUrl.globalMatch(strSheet); it.hasNext();) {
        listPaths << it.next().captured(1);
    }
    return listPaths;
}

// Each picture that a style sheet of these widgets (or the application's) names and that does not exist,
// as "path (object name)".
inline QStringList globalMissingStylePictures(const QList<QWidget*>& listWidgets) {
    QStringList listMissing;
    for (const QString& strPath : globalStyleSheetPictures(qApp->styleSheet())) {
        if (!QFile::exists(strPath)) {
            listMissing << strPath + " (application)";
        }
    }
    for (QWidget* pWidget : listWidgets) {
        for (const QString& strPath : globalStyleSheetPictures(pWidget->styleSheet())) {
            if (!QFile::exists(strPath)) {
                listMissing << QString("%1 (%2)").arg(strPath, pWidget->objectName());
            }
        }
    }
    listMissing.removeDuplicates();
    return listMissing;
}

// Whether a style sheet of the button or of one of its parents gives it a picture: a rule with an image
// property whose selector names the button ("#name") or names no object at all ("QPushButton", or the
// button's own sheet without selectors).
inline bool globalButtonHasStyleImage(QPushButton* pButton) {
    static const QRegularExpression kRule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
    const QRegularExpression name(QStringLiteral("#") + QRegularExpression::escape(pButton->objectName()) +
                                  QStringLiteral("(?![\\w-])"));
    QStringList listSheets;
    for (QWidget* pWidget = pButton; pWidget; pWidget = pWidget->parentWidget()) {
        listSheets << pWidget->styleSheet();
    }
    listSheets << qApp->styleSheet();
    for (int i = 0; i < listSheets.size(); ++i) {
        const QString& strSheet = listSheets[i];
        if (i == 0 && !strSheet.contains('{')) {
            if (strSheet.contains(QStringLiteral("image"))) {
                return true;
            }
            continue;
        }
        for (auto it = kRule.globalMatch(strSheet); it.hasNext();) {
            const QRegularExpressionMatch rule = it.next();
            if (!rule.captured(2).contains(QStringLiteral("image"))) {
                continue;
            }
            const QString strSelector = rule.captured(1);
            const bool bNamesAnObject = strSelector.contains('#');
            if ((bNamesAnObject && name.match(strSelector).hasMatch()) ||
                (!bNamesAnObject && (i == 0 || strSelector.contains(QStringLiteral("QPushButton"))))) {
                return true;
            }
        }
    }
    return false;
}

// Whether the label's text needs more room than the label gives it: wider than a one-line label; for a
// word-wrapped label, more lines than its height holds (a third of a line's spill is the font's own
// leading) or a word wider than the label. Labels that elide themselves (CLabelAutoClip) and pictures are
// left out.
inline bool globalLabelTextCut(QLabel* pLabel) {
    const QString strText = pLabel->text();
    if (strText.isEmpty() || pLabel->inherits("CLabelAutoClip")) {
        return false;
    }
    const QRect room = pLabel->contentsRect().adjusted(pLabel->margin() + std::max(0, pLabel->indent()),
                                                       pLabel->margin(), -pLabel->margin(), -pLabel->margin());
    QSize needed;
    const bool bRich =
        pLabel->textFormat() == Qt::RichText || (pLabel->textFormat() == Qt::AutoText && Qt::mightBeRichText(strText));
    if (bRich) {
        QTextDocument document;
        document.setDefaultFont(pLabel->font());
        document.setDocumentMargin(0);
        document.setHtml(strText);
        if (pLabel->wordWrap()) {
            document.setTextWidth(room.width());
            needed = QSize(int(document.idealWidth()), int(document.size().height()));
        } else {
            needed = QSize(int(document.idealWidth()), 0);
        }
    } else if (pLabel->wordWrap()) {
        needed = pLabel->fontMetrics()
                     .boundingRect(QRect(0, 0, std::max(1, room.width()), INT_MAX / 2),
                                   int(Qt::TextWordWrap | pLabel->alignment()), strText)
                     .size();
    } else {
        const QFontMetrics metrics = pLabel->fontMetrics();
        for (const QString& strLine : strText.split('\n')) {
            needed.setWidth(std::max(needed.width(), metrics.horizontalAdvance(strLine)));
        }
    }
    if (needed.width() > room.width() + 1) {
        return true;
    }
    return pLabel->wordWrap() && needed.height() > room.height() + pLabel->fontMetrics().height() / 3;
}

// Painted texts are read by painting a widget alone into a device whose engine keeps, for each text, its
// box on the device, the part of the device the painting may reach and the font's size in pixels.
struct STRU_PAINTED_TEXT {
    QString strText;
    QPolygonF box;
    QPainterPath shown;
    qreal dPixels = 0;
    // The whole ink of the glyphs, and the height of their baseline, on the device.
    QRectF ink;
    qreal dBaseline = 0;
};

class CPaintedTextEngine : public QPaintEngine {
public:
    CPaintedTextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        const QString strText = item.text().trimmed();
        if (strText.isEmpty()) {
            return;
        }
        const QTransform transform = painter()->deviceTransform();
        // The ink of the glyphs, after the spaces before them.
        const QFontMetricsF metrics(item.font());
        int iFirst = 0;
        while (item.text().at(iFirst).isSpace()) {
            ++iFirst;
        }
        const QRectF box = metrics.tightBoundingRect(strText).translated(
            point + QPointF(metrics.horizontalAdvance(item.text().left(iFirst)), 0));
        STRU_PAINTED_TEXT text;
        text.strText = strText;
        // Two pixels of the ink across (antialiased edges), and a quarter of the font's height up and down
        // (the ends of descenders, accents), may be cut before the text is.
        const qreal dSpill = QFontInfo(item.font()).pixelSize() / 4.0;
        text.box = transform.map(QPolygonF(box.adjusted(2, dSpill, -2, -dSpill)));
        QPainterPath shown;
        shown.addRegion(systemClip());
        if (painter()->hasClipping()) {
            shown = shown.intersected(transform.map(painter()->clipPath()));
        }
        text.shown = shown;
        text.dPixels = QFontInfo(item.font()).pixelSize() * std::sqrt(std::abs(transform.determinant()));
        text.ink = transform.mapRect(box);
        text.dBaseline = transform.map(point).y();
        m_listTexts << text;
    }
    QList<STRU_PAINTED_TEXT> m_listTexts;
};

class CPaintedTextDevice : public QPaintDevice {
public:
    explicit CPaintedTextDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QList<STRU_PAINTED_TEXT> Texts() const { return m_engine.m_listTexts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        const int iDpi = qApp->primaryScreen() ? int(qApp->primaryScreen()->logicalDotsPerInch()) : 96;
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / (iDpi * 10);
        case PdmHeightMM:
            return m_size.height() * 254 / (iDpi * 10);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return iDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    mutable CPaintedTextEngine m_engine;
};

// The smallest font, in pixels, that a painted text may use and still be read.
constexpr qreal kReadablePixels = 9.0;

// The part of the widget that its window shows: its own rectangle cut by each widget it lies in.
inline QRect globalShownRect(QWidget* pWidget) {
    QRect shown = pWidget->rect();
    for (QWidget* pChild = pWidget; !pChild->isWindow() && pChild->parentWidget(); pChild = pChild->parentWidget()) {
        QWidget* pParent = pChild->parentWidget();
        shown &= QRect(pWidget->mapFrom(pParent, QPoint(0, 0)), pParent->size());
    }
    return shown;
}

// Whether the widget lies in a scrolled view (a list, a scroll area) that shows only part of it: its texts
// are cut by the scrolling, not by the widget.
inline bool globalScrolledPartly(QWidget* pWidget) {
    for (QWidget* pParent = pWidget->parentWidget(); pParent && !pParent->isWindow();
         pParent = pParent->parentWidget()) {
        if (pParent->parentWidget() && pParent->parentWidget()->inherits("QAbstractScrollArea")) {
            return globalShownRect(pWidget) != pWidget->rect();
        }
    }
    return false;
}

// What the widget's siblings stacked above it (those after it among its parent's children, drawn after it)
// paint over it, in its coordinates: each painted with its children onto a transparent picture of the
// widget's size, so that a sibling's transparent parts leave the widget seen. Widgets over the widget's
// parents (popups, floating tips, a selection laid over a whole bar) are left out: they cover by design.
inline QImage globalPaintedOver(QWidget* pWidget) {
    QImage over(pWidget->size(), QImage::Format_ARGB32_Premultiplied);
    over.fill(Qt::transparent);
    QWidget* pParent = pWidget->parentWidget();
    if (pWidget->isWindow() || !pParent) {
        return over;
    }
    const QObjectList& listSiblings = pParent->children();
    for (qsizetype i = listSiblings.indexOf(pWidget) + 1; i < listSiblings.size(); ++i) {
        auto* pSibling = qobject_cast<QWidget*>(listSiblings[i]);
        if (!pSibling || pSibling->isWindow() || !pSibling->isVisible() ||
            !pSibling->geometry().intersects(pWidget->geometry())) {
            continue;
        }
        pSibling->render(&over, pSibling->pos() - pWidget->pos(), QRegion(), QWidget::DrawChildren);
    }
    return over;
}

// Whether any pixel inside the polygon is painted over (mostly opaque) in the picture.
inline bool globalPolygonPaintedOver(const QImage& over, const QPolygonF& polygon) {
    const QRect box = polygon.boundingRect().toAlignedRect() & over.rect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (qAlpha(over.pixel(x, y)) >= 128 && polygon.containsPoint(centre, Qt::OddEvenFill)) {
                return true;
            }
        }
    }
    return false;
}

// The texts the widget paints itself (its children left out) that the shown part of it cuts off, that a
// sibling stacked above it paints over, or that are drawn smaller than can be read, as "text: what". Editors
// and item views, whose texts scroll inside them, are left out.
inline QStringList globalPaintedTextsCut(QWidget* pWidget) {
    if (pWidget->inherits("QLineEdit") || pWidget->inherits("QAbstractSpinBox") ||
        (pWidget->parentWidget() && (pWidget->parentWidget()->inherits("QAbstractScrollArea") &&
                                     !pWidget->parentWidget()->inherits("QScrollArea")))) {
        return {};
    }
    const QRect shown = globalShownRect(pWidget);
    if (shown.isEmpty()) {
        return {};
    }
    CPaintedTextDevice device(pWidget->size());
    pWidget->render(&device, QPoint(), QRegion(shown), QWidget::RenderFlags());
    QStringList listFound;
    const QList<STRU_PAINTED_TEXT> listTexts = device.Texts();
    const QImage over = listTexts.isEmpty() ? QImage() : globalPaintedOver(pWidget);
    for (const STRU_PAINTED_TEXT& text : listTexts) {
        bool bInside = true;
        for (const QPointF& corner : text.box) {
            bInside = bInside && text.shown.contains(corner);
        }
        if (!bInside) {
            const QRect ink = text.box.boundingRect().toRect();
            const QRect room = text.shown.boundingRect().toRect();
            listFound << QString("\"%1\" cut: its ink %2,%3 to %4,%5, shown %6,%7 to %8,%9")
                             .arg(text.strText)
                             .arg(ink.left())
                             .arg(ink.top())
                             .arg(ink.right())
                             .arg(ink.bottom())
                             .arg(room.left())
                             .arg(room.top())
                             .arg(room.right())
                             .arg(room.bottom());
        } else if (globalPolygonPaintedOver(over, text.box)) {
            const QRect ink = text.box.boundingRect().toRect();
            listFound << QString("\"%1\" cut: a sibling above it paints over its ink %2,%3 to %4,%5")
                             .arg(text.strText)
                             .arg(ink.left())
                             .arg(ink.top())
                             .arg(ink.right())
                             .arg(ink.bottom());
        } else if (text.dPixels < kReadablePixels) {
            listFound << QString("\"%1\" in a %2-px font").arg(text.strText).arg(text.dPixels, 0, 'f', 1);
        }
    }
    listFound.removeDuplicates();
    return listFound;
}

// What the widget paints itself (its children left out) where its window shows it: its texts joined in the
// order painted (the lines of a wrapped text, an elided line with its "..."), and the box of their ink in
// the widget's coordinates.
struct STRU_DRAWN_TEXT {
    QString strText;
    QRect ink;
};
inline STRU_DRAWN_TEXT globalDrawnText(QWidget* pWidget) {
    CPaintedTextDevice device(pWidget->size());
    pWidget->render(&device, QPoint(), QRegion(globalShownRect(pWidget)), QWidget::RenderFlags());
    STRU_DRAWN_TEXT drawn;
    for (const STRU_PAINTED_TEXT& text : device.Texts()) {
        drawn.strText += text.strText;
        drawn.ink |= text.box.boundingRect().toAlignedRect();
    }
    return drawn;
}

// The lines of text the widget paints itself (its children left out), top to bottom: the box of each line's
// ink in the widget's coordinates. The pieces of one line (a text of two scripts is painted in pieces) share
// its baseline and are joined.
inline QList<QRect> globalDrawnLines(QWidget* pWidget) {
    CPaintedTextDevice device(pWidget->size());
    pWidget->render(&device, QPoint(), QRegion(globalShownRect(pWidget)), QWidget::RenderFlags());
    QList<std::pair<qreal, QRectF>> listLines;
    for (const STRU_PAINTED_TEXT& text : device.Texts()) {
        auto line = std::find_if(listLines.begin(), listLines.end(),
                                 [&text](const auto& each) { return std::abs(each.first - text.dBaseline) < 1; });
        if (line == listLines.end()) {
            listLines.append({text.dBaseline, text.ink});
        } else {
            line->second |= text.ink;
        }
    }
    std::sort(listLines.begin(), listLines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QRect> listBoxes;
    for (const auto& line : listLines) {
        listBoxes << line.second.toAlignedRect();
    }
    return listBoxes;
}

// Where a mark (a warning sign, an icon) stands against the text a label paints: empty when it is shown on
// the text's left, at most kMarkBesideTextGap pixels from the leftmost ink of its lines (a layout's spacing and
// the first letter's side bearing), with its middle on the first line; else what is wrong, in the label's
// coordinates.
constexpr int kMarkBesideTextGap = 10;
inline QString globalMarkBesideText(QWidget* pMark, QWidget* pLabel) {
    const QList<QRect> listLines = globalDrawnLines(pLabel);
    if (!pMark->isVisible() || listLines.isEmpty()) {
        return QStringLiteral("the mark or the text is not shown");
    }
    const QRect mark(pLabel->mapFromGlobal(pMark->mapToGlobal(QPoint(0, 0))), pMark->size());
    int iTextLeft = INT_MAX;
    for (const QRect& line : listLines) {
        iTextLeft = std::min(iTextLeft, line.left());
    }
    const QRect first = listLines.first();
    const int iGap = iTextLeft - mark.right() - 1;
    const int iMiddle = mark.center().y();
    if (iGap >= 0 && iGap <= kMarkBesideTextGap && iMiddle >= first.top() && iMiddle <= first.bottom()) {
        return QString();
    }
    return QString("the mark %1,%2 to %3,%4, the text from x %5 with its first line from y %6 to %7")
        .arg(mark.left())
        .arg(mark.top())
        .arg(mark.right())
        .arg(mark.bottom())
        .arg(iTextLeft)
        .arg(first.top())
        .arg(first.bottom());
}

// The box of the light mark (a padlock, an icon) in the widget's own painting, its children left out: the
// pixels at least kLightMarkStep lighter than the first pixel of their row (a ground that changes from top
// to bottom, as a gradient or a shade does, is no mark). Null when the widget paints no such pixel.
constexpr int kLightMarkStep = 32;
inline QRect globalLightMarkRect(QWidget* pWidget) {
    QImage image(pWidget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    pWidget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect mark;
    for (int y = 0; y < image.height(); ++y) {
        const int iGround = qGray(image.pixel(0, y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= iGround + kLightMarkStep) {
                mark |= QRect(x, y, 1, 1);
            }
        }
    }
    return mark;
}

// Of these widgets, those shown over the light mark that the painter (a widget they lie in) paints, as
// "name x,y to x,y over the mark x,y to x,y", in the painter's coordinates.
inline QStringList globalWidgetsOverLightMark(QWidget* pPainter, const QList<QWidget*>& listWidgets) {
    const QRect mark = globalLightMarkRect(pPainter);
    QStringList listFound;
    for (QWidget* pWidget : listWidgets) {
        const QRect shown(pWidget->mapTo(pPainter, QPoint(0, 0)), pWidget->size());
        if (pWidget->isVisible() && shown.intersects(mark)) {
            listFound << QString("%1 %2,%3 to %4,%5 over the mark %6,%7 to %8,%9")
                             .arg(pWidget->objectName())
                             .arg(shown.left())
                             .arg(shown.top())
                             .arg(shown.right())
                             .arg(shown.bottom())
                             .arg(mark.left())
                             .arg(mark.top())
                             .arg(mark.right())
                             .arg(mark.bottom());
        }
    }
    return listFound;
}

// The visible controls under the root (the root included) that draw nothing or cut their text, as
// "kind name: what".
inline QStringList globalBlankControls(QWidget* pRoot) {
    QStringList listFound;
    QList<QWidget*> listWidgets = pRoot->findChildren<QWidget*>();
    listWidgets.prepend(pRoot);
    for (QWidget* pWidget : listWidgets) {
        if (!pWidget->isVisible() || pWidget->width() <= 0 || pWidget->height() <= 0 || globalScrolledPartly(pWidget)) {
            continue;
        }
        if (auto* pButton = qobject_cast<QPushButton*>(pWidget)) {
            if (pButton->text().isEmpty() && pButton->icon().isNull() && !globalButtonHasStyleImage(pButton)) {
                listFound << QString("button %1: no text, icon or picture").arg(pButton->objectName());
            }
        } else if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
            if (globalLabelTextCut(pLabel)) {
                listFound << QString("label %1: \"%2\" cut at %3x%4 px")
                                 .arg(pLabel->objectName(), pLabel->text())
                                 .arg(pLabel->contentsRect().width())
                                 .arg(pLabel->contentsRect().height());
                continue;
            }
        }
        for (const QString& strText : globalPaintedTextsCut(pWidget)) {
            listFound << QString("%1 %2: %3").arg(pWidget->metaObject()->className(), pWidget->objectName(), strText);
        }
    }
    return listFound;
}

// Of the controls a page must show (class or object names), those of which no widget under the root is
// visible: a row of cards that has not arrived, or that was built but not shown.
inline QStringList globalControlsNotShown(QWidget* pRoot, const QStringList& listMustShow) {
    QStringList listMissing;
    for (const QString& strName : listMustShow) {
        bool bShown = false;
        for (QWidget* pWidget : pRoot->findChildren<QWidget*>()) {
            bShown = bShown || ((pWidget->objectName() == strName || pWidget->inherits(qPrintable(strName))) &&
                                pWidget->isVisible() && !globalShownRect(pWidget).isEmpty());
        }
        if (!bShown) {
            listMissing << strName;
        }
    }
    return listMissing;
}

// What a screen reader calls the widget: its accessible interface's name.
inline QString globalAccessibleName(QWidget* pWidget) {
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
    return pInterface ? pInterface->text(QAccessible::Name) : QString();
}

// What a screen reader reads of a window, a control or a row of an item view: its accessible name and
// description, and the object name of its widget (empty for a row); for a control, its role and whether a
// screen reader walking down from its window reaches it.
struct STRU_ACCESSIBLE_TEXT {
    QString strName;
    QString strDescription;
    QString strObjectName;
    bool bControl = false;
    QAccessible::Role eRole = QAccessible::NoRole;
    bool bReachable = true;
};

inline STRU_ACCESSIBLE_TEXT globalAccessibleText(QAccessibleInterface* pInterface, const QString& strObjectName) {
    if (!pInterface) {
        return STRU_ACCESSIBLE_TEXT{QString(), QString(), strObjectName};
    }
    return STRU_ACCESSIBLE_TEXT{pInterface->text(QAccessible::Name), pInterface->text(QAccessible::Description),
                                strObjectName};
}

// Whether the widget takes a click or text: a button, field, text box, list, combo box, slider, scroll bar or
// spin box; whatever takes the focus by the tab key, or typed text; a widget
// that shows the pointing hand of its own (not one it inherits); a widget of the classes or object names
// listed, which take a click through a handler of their own (a mouse-press override, or a page's event
// filter on them).
inline bool globalTakesInput(QWidget* pWidget, const QStringList& listClickTakers) {
    const bool bControl = pWidget->inherits("QAbstractButton") || pWidget->inherits("QLineEdit") ||
                          pWidget->inherits("QTextEdit") || pWidget->inherits("QPlainTextEdit") ||
                          pWidget->inherits("QComboBox") || pWidget->inherits("QAbstractSlider") ||
                          pWidget->inherits("QAbstractSpinBox") || pWidget->inherits("QAbstractItemView");
    const bool bHand = pWidget->testAttribute(Qt::WA_SetCursor) && pWidget->cursor().shape() == Qt::PointingHandCursor;
    bool bListed = listClickTakers.contains(pWidget->objectName());
    for (const QString& strClass : listClickTakers) {
        bListed = bListed || pWidget->inherits(qPrintable(strClass));
    }
    return bControl || bHand || bListed || (pWidget->focusPolicy() & Qt::TabFocus) ||
           pWidget->testAttribute(Qt::WA_InputMethodEnabled);
}

// Whether the widget is the viewport of a scroll area (a part of the area), or the item widget of a row of an
// item view (the row's accessible text stands for it).
inline bool globalIsPartOfView(QWidget* pWidget) {
    auto* pArea = qobject_cast<QAbstractScrollArea*>(pWidget->parentWidget());
    if (pArea && pArea->viewport() == pWidget) {
        return true;
    }
    QWidget* pViewport = pWidget->parentWidget();
    auto* pView = pViewport ? qobject_cast<QAbstractItemView*>(pViewport->parentWidget()) : nullptr;
    return pView && pView->viewport() == pViewport;
}

// The item view's accessible interface as a screen reader has it. Qt keeps a view's interface up to date with
// the view's rows only while a screen reader is connected; without one, the rows it read once stay as they
// were: the interface is built afresh.
inline QAccessibleInterface* globalFreshViewInterface(QAbstractItemView* pView) {
    if (QAccessibleInterface* pOld = QAccessible::queryAccessibleInterface(pView)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pOld));
    }
    return QAccessible::queryAccessibleInterface(pView);
}

// The accessible interfaces a screen reader reaches walking down from pRoot: its children, theirs, and so on.
inline QSet<QAccessibleInterface*> globalReachableInterfaces(QAccessibleInterface* pRoot) {
    QSet<QAccessibleInterface*> setSeen;
    QList<QAccessibleInterface*> listToSee{pRoot};
    while (!listToSee.isEmpty()) {
        QAccessibleInterface* pInterface = listToSee.takeLast();
        if (!pInterface || setSeen.contains(pInterface)) {
            continue;
        }
        setSeen.insert(pInterface);
        for (int i = 0; i < pInterface->childCount(); ++i) {
            listToSee << pInterface->child(i);
        }
    }
    return setSeen;
}

// The roles by which a screen reader offers a control to be used.
inline bool globalIsControlRole(QAccessible::Role eRole) {
    static const QSet<QAccessible::Role> kRoles{
        QAccessible::Button,         QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::EditableText,   QAccessible::List,     QAccessible::Table,       QAccessible::Tree,
        QAccessible::Slider,         QAccessible::SpinBox,  QAccessible::ScrollBar,   QAccessible::PageTab,
        QAccessible::PageTabList,    QAccessible::Link,     QAccessible::ButtonMenu,  QAccessible::ButtonDropDown,
        QAccessible::ButtonDropGrid, QAccessible::Dial,     QAccessible::ListItem,    QAccessible::TreeItem,
        QAccessible::Cell,           QAccessible::MenuItem, QAccessible::HotkeyField};
    return kRoles.contains(eRole);
}

// The accessible texts of the window, of the shown and enabled controls in it that take a click or text
// (globalTakesInput; the parts of views left out) and of every row of the item views among those, each
// given to insert(key, text) with the key of the object names of the window, the control's parent and the
// control ("window/parent/control"; a row "window/view/row N").
inline void globalWindowAccessibleTexts(
    QWidget* pWindow, const QStringList& listClickTakers,
    const std::function<void(const QString&, const STRU_ACCESSIBLE_TEXT&)>& insert) {
    insert(pWindow->objectName(),
           globalAccessibleText(QAccessible::queryAccessibleInterface(pWindow), pWindow->objectName()));
    QList<QPair<QString, STRU_ACCESSIBLE_TEXT>> listControls;
    QList<QWidget*> listWidgets;
    for (QWidget* pWidget : pWindow->findChildren<QWidget*>()) {
        if (!pWidget->isVisible() || !pWidget->isEnabled() || pWidget->window() != pWindow ||
            globalShownRect(pWidget).isEmpty() || globalIsPartOfView(pWidget) ||
            !globalTakesInput(pWidget, listClickTakers)) {
            continue;
        }
        const QString strKey =
            QStringList{pWindow->objectName(), pWidget->parentWidget()->objectName(), pWidget->objectName()}.join('/');
        auto* pView = qobject_cast<QAbstractItemView*>(pWidget);
        QAccessibleInterface* pInterface =
            pView ? globalFreshViewInterface(pView) : QAccessible::queryAccessibleInterface(pWidget);
        STRU_ACCESSIBLE_TEXT text = globalAccessibleText(pInterface, pWidget->objectName());
        text.eRole = pInterface ? pInterface->role() : QAccessible::NoRole;
        // A scroll area, or a text only to be read, is the pane it shows, whose name a screen reader reads.
        text.bControl = !(pWidget->inherits("QAbstractScrollArea") && !pView &&
                          (text.eRole == QAccessible::Client || text.eRole == QAccessible::StaticText ||
                           text.eRole == QAccessible::Grouping));
        listControls << qMakePair(strKey, text);
        listWidgets << pWidget;
        for (int i = 0; pView && pInterface && i < pInterface->childCount(); ++i) {
            QAccessibleInterface* pRow = pInterface->child(i);
            if (pRow && (pRow->role() == QAccessible::ListItem || pRow->role() == QAccessible::Cell ||
                         pRow->role() == QAccessible::TreeItem)) {
                insert(QStringLiteral("%1/row %2").arg(strKey).arg(i), globalAccessibleText(pRow, QString()));
            }
        }
    }
    // Walked once every view's interface is the fresh one.
    const QSet<QAccessibleInterface*> setReachable =
        globalReachableInterfaces(QAccessible::queryAccessibleInterface(pWindow));
    for (int i = 0; i < listControls.size(); ++i) {
        listControls[i].second.bReachable =
            setReachable.contains(QAccessible::queryAccessibleInterface(listWidgets.at(i)));
        insert(listControls.at(i).first, listControls.at(i).second);
    }
}

// The accessible texts of the shown windows (globalWindowAccessibleTexts). A key met again gets "#2", "#3",
// ... in the order found.
inline QMap<QString, STRU_ACCESSIBLE_TEXT> globalShownAccessibleTexts(const QStringList& listClickTakers) {
    QMap<QString, STRU_ACCESSIBLE_TEXT> mapTexts;
    const auto insert = [&mapTexts](const QString& strKey, const STRU_ACCESSIBLE_TEXT& text) {
        QString strUnique = strKey;
        for (int i = 2; mapTexts.contains(strUnique); ++i) {
            strUnique = QStringLiteral("%1#%2").arg(strKey).arg(i);
        }
        mapTexts.insert(strUnique, text);
    };
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (pWindow->isVisible()) {
            globalWindowAccessibleTexts(pWindow, listClickTakers, insert);
        }
    }
    return mapTexts;
}

// Whether an accessible name is a class's name rather than words: one word of capitalised parts after a
// "C" or "Q" ("CUIFeedBack", "CMenuSelectCloudStoragePlaySpeed", "QWidget").
inline bool globalIsClassLikeName(const QString& strName) {
    static const QRegularExpression kClass(QStringLiteral("^[CQ][A-Z]?[A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"));
    return kClass.match(strName).hasMatch();
}
