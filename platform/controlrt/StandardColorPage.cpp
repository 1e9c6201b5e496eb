/*
 * Builds the colour page and keeps one colour per listed property. SelectionChanged fills m_colors
 * and the list from the first selected control. Swatches, the system list and the text field all
 * go through setColor, which writes the selected property's entry, records it as edited and marks
 * the page changed. showColor mirrors that entry into the text field and the sample. ApplyChanges
 * writes only the edited names, to every selected control.
 */
#include "StandardColorPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace crt {

StandardColorPage::StandardColorPage(QWidget* parent)
    : PropertyPage(parent), m_list(new QListWidget(this)), m_system(new QComboBox(this)),
      m_value(new QLineEdit(this)), m_sample(new QLabel(this))
{
    setCaption(tr("Color"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Properties:"), this), 0, 0);
    layout->addWidget(m_list, 1, 0, 4, 1);
    auto* swatches = new QGridLayout;
    static const OleColor standard[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                        0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                        0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Sixteen swatches in two rows of eight: swatch 9 goes to row 1, column 1.
    for (int i = 0; i < 16; ++i) {
        auto* b = new QPushButton(this);
        b->setFixedSize(22, 22);
        b->setStyleSheet(QString("background-color: %1").arg(toQColor(standard[i]).name()));
        const OleColor c = standard[i];
        // The colour is captured by value, so each button keeps its own.
        connect(b, &QPushButton::clicked, this, [this, c] { setColor(c); });
        swatches->addWidget(b, i / 8, i % 8);
    }
    layout->addLayout(swatches, 1, 1);
    static const char* systemNames[] = {
        "Scroll Bars", "Desktop", "Active Title Bar", "Inactive Title Bar", "Menu Bar", "Window Background",
        "Window Frame", "Menu Text", "Window Text", "Active Title Bar Text", "Active Border",
        "Inactive Border", "Application Workspace", "Highlight", "Highlight Text", "Button Face",
        "Button Shadow", "Disabled Text", "Button Text", "Inactive Title Bar Text", "Button Highlight",
        "Button Dark Shadow", "Button Light Shadow", "ToolTip Text", "ToolTip"};
    m_system->addItem(tr("System colour..."));
    // Entry 0 is the prompt and carries no data. Entries 1 to 25 carry 0x80000000 ORed with their
    // name's index, so "Desktop" carries 0x80000001.
    for (int i = 0; i <= 0x18; ++i)
        m_system->addItem(systemNames[i], QVariant::fromValue(OleColor(0x80000000u | i)));
    connect(m_system, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            setColor(m_system->itemData(index).value<OleColor>());
    });
    layout->addWidget(m_system, 2, 1);
    layout->addWidget(m_value, 3, 1);
    connect(m_value, &QLineEdit::editingFinished, this, [this] {
        // Text that does not parse, or that is no valid colour, is discarded by redisplaying the
        // stored colour.
        if (const auto c = parseOleColor(m_value->text()); c && isValidOleColor(*c))
            setColor(*c);
        else
            showColor();
    });
    m_sample->setMinimumHeight(24);
    m_sample->setAutoFillBackground(true);
    layout->addWidget(m_sample, 4, 1);
    connect(m_list, &QListWidget::currentTextChanged, this, [this] { showColor(); });
}

QStringList StandardColorPage::properties() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void StandardColorPage::selectProperty(const QString& name)
{
    // MatchFixedString compares whole names without regard to case.
    const auto found = m_list->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

QString StandardColorPage::selectedProperty() const
{
    return m_list->currentItem() ? m_list->currentItem()->text() : QString();
}

OleColor StandardColorPage::color(const QString& name) const
{
    // A name that is not listed yields a default-constructed OleColor.
    return m_colors.value(name);
}

void StandardColorPage::SelectionChanged()
{
    // Every reload drops the unapplied edits of the previous selection. m_loading keeps a setColor
    // made during the reload from marking the page changed.
    m_loading = true;
    m_list->clear();
    m_colors.clear();
    m_edited.clear();
    const QList<Control*> controls = SelectedControls();
    if (!controls.isEmpty()) {
        for (const Member& m : controls.first()->dispatchTable().members()) {
            if (m.kind != MemberKind::Property || m.type != VarType::Color || !m.canGet() || !m.canPut()
                || m.hidden || m.nonBrowsable)
                continue;
            // A property whose value cannot be read is left out of the list.
            const DispResult r = getProperty(*controls.first(), m.dispid);
            if (!r.ok())
                continue;
            m_colors.insert(m.name, r.value.value<OleColor>());
            m_list->addItem(m.name);
        }
    }
    // Selecting the first row fires currentTextChanged, which shows that row's colour.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_loading = false;
}

void StandardColorPage::setColor(OleColor color)
{
    const QString name = selectedProperty();
    if (name.isEmpty())
        return;
    m_colors[name] = color;
    // m_edited holds each name once, in the order of its first edit.
    if (!m_edited.contains(name))
        m_edited << name;
    showColor();
    if (!m_loading)
        setChanged(true);
}

void StandardColorPage::showColor()
{
    // With nothing selected, the default OleColor is shown.
    const OleColor c = m_colors.value(selectedProperty());
    m_value->setText(oleColorText(c));
    QPalette p = m_sample->palette();
    p.setColor(QPalette::Window, toQColor(c));
    m_sample->setPalette(p);
}

void StandardColorPage::ApplyChanges()
{
    // m_edited is cleared only after both loops, so an exception from a write leaves every edit
    // pending.
    for (Control* control : SelectedControls()) {
        for (const QString& name : m_edited)
            putPropertyOrThrow(*control, name, QVariant::fromValue(m_colors.value(name)));
    }
    m_edited.clear();
}

}
