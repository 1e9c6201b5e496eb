// Column objects of TImpStringgrid: each value follows the grid until assigned.
#include "StringGrid.h"

#include <QApplication>

// --- TImpColumnTitle -----------------------------------------------------------

TAlignment TImpColumnTitle::Alignment() const
{
    // The title's assigned-flags live in the owning column's m_assigned, so column and title share
    // one set; an unassigned alignment reads as left-justified.
    return m_column->m_assigned.testFlag(cvTitleAlignment) ? m_alignment : taLeftJustify;
}

void TImpColumnTitle::setAlignment(TAlignment value)
{
    // Assigning the default still sets the flag: setAlignment(taLeftJustify) on a fresh title
    // marks it assigned, yet isAlignmentStored stays false.
    if (m_column->m_assigned.testFlag(cvTitleAlignment) && value == m_alignment)
        return;
    m_alignment = value;
    m_column->m_assigned |= cvTitleAlignment;
}

QString TImpColumnTitle::Caption() const
{
    return m_column->m_assigned.testFlag(cvTitleCaption) ? m_caption : QString();
}

void TImpColumnTitle::setCaption(const QString& value)
{
    if (m_column->m_assigned.testFlag(cvTitleCaption) && value == m_caption)
        return;
    m_caption = value;
    m_column->m_assigned |= cvTitleCaption;
}

QColor TImpColumnTitle::DefaultColor() const
{
    // The grid's FixedColor is read on each call, so unassigned titles follow later changes;
    // without a grid the palette's button colour is used.
    if (TImpStringgrid* grid = m_column->Grid())
        return grid->FixedColor();
    return QApplication::palette().color(QPalette::Button);
}

QColor TImpColumnTitle::Color() const
{
    return m_column->m_assigned.testFlag(cvTitleColor) ? m_color : DefaultColor();
}

void TImpColumnTitle::setColor(const QColor& value)
{
    if (m_column->m_assigned.testFlag(cvTitleColor) && value == m_color)
        return;
    m_color = value;
    m_column->m_assigned |= cvTitleColor;
}

QFont TImpColumnTitle::Font() const
{
    // An unassigned title font follows the column's Font, which itself falls back to the grid's
    // font.
    return m_column->m_assigned.testFlag(cvTitleFont) ? m_font : m_column->Font();
}

void TImpColumnTitle::setFont(const QFont& value)
{
    // There is no equality check here, so every call marks the font assigned.
    m_font = value;
    m_column->m_assigned |= cvTitleFont;
}

void TImpColumnTitle::Assign(const TImpColumnTitle& source)
{
    // Only the source's assigned values are copied; values that this title assigned itself and the
    // source did not stay as they are.
    const TImpColumnValues from = source.m_column->m_assigned;
    if (from.testFlag(cvTitleAlignment))
        setAlignment(source.m_alignment);
    if (from.testFlag(cvTitleColor))
        setColor(source.m_color);
    if (from.testFlag(cvTitleCaption))
        setCaption(source.m_caption);
    if (from.testFlag(cvTitleFont))
        setFont(source.m_font);
}

void TImpColumnTitle::RestoreDefaults()
{
    // Only the four title flags are cleared; the stored alignment, colour and font stay in their
    // fields but are hidden until assigned again.
    m_column->m_assigned &= ~TImpColumnValues(cvTitleAlignment | cvTitleColor | cvTitleCaption | cvTitleFont);
    m_caption.clear();
}

bool TImpColumnTitle::isAlignmentStored() const
{
    return m_column->m_assigned.testFlag(cvTitleAlignment) && m_alignment != taLeftJustify;
}

bool TImpColumnTitle::isCaptionStored() const
{
    return m_column->m_assigned.testFlag(cvTitleCaption) && !m_caption.isEmpty();
}

bool TImpColumnTitle::isColorStored() const
{
    // The comparison is with the current default, so once the grid's FixedColor comes to equal the
    // assigned colour, that colour is no longer stored.
    return m_column->m_assigned.testFlag(cvTitleColor) && m_color != DefaultColor();
}

bool TImpColumnTitle::isFontStored() const
{
    return m_column->m_assigned.testFlag(cvTitleFont);
}

// --- TImpColumn ----------------------------------------------------------------

TImpColumn::TImpColumn(TImpStringgrid* grid)
    : m_grid(grid), m_title(this)
{
}

TAlignment TImpColumn::Alignment() const
{
    return m_assigned.testFlag(cvAlignment) ? m_alignment : taLeftJustify;
}

void TImpColumn::setAlignment(TAlignment value)
{
    if (m_assigned.testFlag(cvAlignment) && value == m_alignment)
        return;
    m_alignment = value;
    m_assigned |= cvAlignment;
}

QColor TImpColumn::DefaultColor() const
{
    // The grid's Color is read on each call, so an unassigned column follows it; without a grid
    // the palette's base colour is used.
    if (m_grid)
        return m_grid->Color();
    return QApplication::palette().color(QPalette::Base);
}

QColor TImpColumn::Color() const
{
    return m_assigned.testFlag(cvColor) ? m_color : DefaultColor();
}

void TImpColumn::setColor(const QColor& value)
{
    if (m_assigned.testFlag(cvColor) && value == m_color)
        return;
    m_color = value;
    m_assigned |= cvColor;
}

QFont TImpColumn::DefaultFont() const
{
    return m_grid ? m_grid->font() : QApplication::font();
}

QFont TImpColumn::Font() const
{
    return m_assigned.testFlag(cvFont) ? m_font : DefaultFont();
}

void TImpColumn::setFont(const QFont& value)
{
    m_font = value;
    m_assigned |= cvFont;
}

TImeMode TImpColumn::DefaultImeMode() const
{
    // Without a grid the column's own value is its default.
    return m_grid ? imDontCare : m_imeMode;
}

TImeMode TImpColumn::ImeMode() const
{
    return m_assigned.testFlag(cvImeMode) ? m_imeMode : DefaultImeMode();
}

void TImpColumn::setImeMode(TImeMode value)
{
    // Unlike most setters, this one skips the call only while unassigned and equal to the default:
    // with a grid, setImeMode(imDontCare) on a fresh column leaves the flag clear.
    if (!m_assigned.testFlag(cvImeMode) && value == DefaultImeMode())
        return;
    m_imeMode = value;
    m_assigned |= cvImeMode;
}

QString TImpColumn::DefaultImeName() const
{
    return m_grid ? QString() : m_imeName;
}

QString TImpColumn::ImeName() const
{
    return m_assigned.testFlag(cvImeName) ? m_imeName : DefaultImeName();
}

void TImpColumn::setImeName(const QString& value)
{
    if (!m_assigned.testFlag(cvImeName) && value == DefaultImeName())
        return;
    m_imeName = value;
    m_assigned |= cvImeName;
}

bool TImpColumn::ReadOnly() const
{
    // An unassigned column is never read-only, whatever m_readOnly holds.
    return m_assigned.testFlag(cvReadOnly) && m_readOnly;
}

void TImpColumn::setReadOnly(bool value)
{
    if (m_assigned.testFlag(cvReadOnly) && value == m_readOnly)
        return;
    m_readOnly = value;
    m_assigned |= cvReadOnly;
}

int TImpColumn::DefaultWidth() const
{
    return m_grid ? m_grid->DefaultColWidth() : 64;
}

int TImpColumn::Width() const
{
    return m_assigned.testFlag(cvWidth) ? m_width : DefaultWidth();
}

void TImpColumn::setWidth(int value)
{
    // With a grid default width of 64, setWidth(64) on a fresh column leaves it unassigned, so it
    // keeps following the grid.
    if (!m_assigned.testFlag(cvWidth) && value == DefaultWidth())
        return;
    m_width = value;
    m_assigned |= cvWidth;
}

void TImpColumn::Assign(const TImpColumn& source)
{
    // Clearing first makes the copy's flags come only from the source. Setters that skip default
    // values can leave some of them clear: a source width of 64 copied onto a column whose grid
    // default is 64 stays unassigned.
    RestoreDefaults();
    const TImpColumnValues from = source.m_assigned;
    if (from.testFlag(cvColor))
        setColor(source.m_color);
    if (from.testFlag(cvWidth))
        setWidth(source.m_width);
    if (from.testFlag(cvFont))
        setFont(source.m_font);
    if (from.testFlag(cvImeMode))
        setImeMode(source.m_imeMode);
    if (from.testFlag(cvImeName))
        setImeName(source.m_imeName);
    if (from.testFlag(cvAlignment))
        setAlignment(source.m_alignment);
    if (from.testFlag(cvReadOnly))
        setReadOnly(source.m_readOnly);
    m_title.Assign(source.m_title);
    // Drop-down rows, button style and pick list have no flags and are copied as they are.
    m_dropDownRows = source.m_dropDownRows;
    m_buttonStyle = source.m_buttonStyle;
    m_pickList = source.m_pickList;
}

void TImpColumn::RestoreDefaults()
{
    m_title.RestoreDefaults();
    // Clears every flag, title flags included; m_dropDownRows keeps its value.
    m_assigned = {};
    m_pickList.clear();
    m_buttonStyle = cbsNone;
}

bool TImpColumn::isAlignmentStored() const
{
    return m_assigned.testFlag(cvAlignment) && m_alignment != taLeftJustify;
}

bool TImpColumn::isColorStored() const
{
    return m_assigned.testFlag(cvColor) && m_color != DefaultColor();
}

bool TImpColumn::isImeModeStored() const
{
    return m_assigned.testFlag(cvImeMode) && m_imeMode != DefaultImeMode();
}

bool TImpColumn::isImeNameStored() const
{
    return m_assigned.testFlag(cvImeName) && m_imeName != DefaultImeName();
}

bool TImpColumn::isReadOnlyStored() const
{
    // Read-only is stored only when it is assigned and true.
    return m_assigned.testFlag(cvReadOnly) && m_readOnly;
}

bool TImpColumn::isWidthStored() const
{
    return m_assigned.testFlag(cvWidth) && m_width != DefaultWidth();
}

// --- TImpGridColumns -----------------------------------------------------------

TImpColumn* TImpGridColumns::GetColumn(int index) const
{
    // Out-of-range indexes give nullptr, which callers check before use.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[size_t(index)].get();
}

TImpColumn* TImpGridColumns::Add()
{
    // Each column gets the grid pointer so its defaults follow the grid; the vector owns the
    // columns, and a column's address stays fixed until RemoveLast removes it.
    m_items.push_back(std::make_unique<TImpColumn>(m_grid));
    return m_items.back().get();
}

void TImpGridColumns::RemoveLast()
{
    // On an empty collection this does nothing.
    if (!m_items.empty())
        m_items.pop_back();
}
