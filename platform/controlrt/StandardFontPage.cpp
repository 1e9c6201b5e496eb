/*
 * Builds the font page and keeps an editable copy of each listed font property. SelectionChanged
 * clones each font of the first selected control into m_fonts. showFont copies the selected copy
 * into the inputs. Each input's signal goes through edit, which changes one attribute of that copy
 * and records the property. ApplyChanges gives every selected control a fresh clone of each edited
 * font.
 */
#include "StandardFontPage.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>

namespace crt {

StandardFontPage::StandardFontPage(QWidget* parent)
    : PropertyPage(parent), m_list(new QListWidget(this)), m_name(new QFontComboBox(this)),
      m_size(new QDoubleSpinBox(this)), m_bold(new QCheckBox(tr("Bold"), this)),
      m_italic(new QCheckBox(tr("Italic"), this)), m_underline(new QCheckBox(tr("Underline"), this)),
      m_strike(new QCheckBox(tr("Strikethrough"), this))
{
    setCaption(tr("Font"));
    // This range lies within what StdFont::takesSize accepts (above 0, at most 2160), so a value
    // from the box never makes setSize throw.
    m_size->setRange(1, 2160);
    m_size->setDecimals(2);
    auto* form = new QFormLayout;
    form->addRow(tr("Font:"), m_name);
    form->addRow(tr("Size:"), m_size);
    form->addRow(m_bold);
    form->addRow(m_italic);
    form->addRow(m_underline);
    form->addRow(m_strike);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(form);
    connect(m_list, &QListWidget::currentTextChanged, this, [this] { showFont(); });
    // Each input changes only its own attribute: a font name the system lacks
    // stays as it is while the user switches bold on.
    connect(m_name, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { edit([&](StdFont& font) { font.setName(f.family()); }); });
    connect(m_size, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit([&](StdFont& font) { font.setSize(v); }); });
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) { edit([&](StdFont& f) { f.setBold(on); }); });
    connect(m_italic, &QCheckBox::toggled, this, [this](bool on) { edit([&](StdFont& f) { f.setItalic(on); }); });
    connect(m_underline, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](StdFont& f) { f.setUnderline(on); }); });
    connect(m_strike, &QCheckBox::toggled, this,
            [this](bool on) { edit([&](StdFont& f) { f.setStrikethrough(on); }); });
}

QStringList StandardFontPage::properties() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void StandardFontPage::selectProperty(const QString& name)
{
    const auto found = m_list->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

QString StandardFontPage::selectedProperty() const
{
    return m_list->currentItem() ? m_list->currentItem()->text() : QString();
}

FontRef StandardFontPage::editedFont(const QString& name) const
{
    return m_fonts.value(name);
}

void StandardFontPage::SelectionChanged()
{
    m_loading = true;
    m_list->clear();
    m_fonts.clear();
    m_edited.clear();
    const QList<Control*> controls = SelectedControls();
    if (!controls.isEmpty()) {
        for (const Member& m : controls.first()->dispatchTable().members()) {
            if (m.kind != MemberKind::Property || m.type != VarType::Font || !m.canGet() || !m.canPut()
                || m.hidden || m.nonBrowsable)
                continue;
            const DispResult r = getProperty(*controls.first(), m.dispid);
            // A failed read or an empty font reference leaves the property out of the list.
            const FontRef f = r.ok() ? r.value.value<FontRef>() : FontRef();
            if (!f)
                continue;
            // A clone is stored, so edits do not reach the control's own font before ApplyChanges.
            m_fonts.insert(m.name, f->clone());
            m_list->addItem(m.name);
        }
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_loading = false;
}

void StandardFontPage::showFont()
{
    const FontRef f = m_fonts.value(selectedProperty());
    if (!f)
        return;
    // Setting the inputs fires their signals, and with m_loading on, edit ignores them. The
    // previous value is restored because SelectionChanged reaches here with m_loading already on.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_name->setCurrentFont(QFont(f->name()));
    // setCurrentFont alone would show the family the system matched; setting the edit text keeps
    // the stored name visible.
    m_name->setEditText(f->name());
    m_size->setValue(f->size());
    m_bold->setChecked(f->bold());
    m_italic->setChecked(f->italic());
    m_underline->setChecked(f->underline());
    m_strike->setChecked(f->strikethrough());
    m_loading = wasLoading;
}

void StandardFontPage::edit(const std::function<void(StdFont&)>& change)
{
    // Edits are ignored while loading, with no property selected, or when no copy exists.
    if (m_loading)
        return;
    const QString name = selectedProperty();
    const FontRef f = m_fonts.value(name);
    if (!f)
        return;
    change(*f);
    // Each name enters m_edited only once.
    if (!m_edited.contains(name))
        m_edited << name;
    setChanged(true);
}

void StandardFontPage::ApplyChanges()
{
    for (Control* control : SelectedControls()) {
        for (const QString& name : m_edited)
            putPropertyOrThrow(*control, name, QVariant::fromValue(m_fonts.value(name)->clone()));
    }
    m_edited.clear();
}

}
