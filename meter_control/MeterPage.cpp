/*
 * Forms the base of both property pages. It sets the page's size, caption, help file, font, logo
 * and F1 hint, and builds inputs that report edits. Derived pages call loadSelection with
 * firstSelected to fill the inputs, and applyToSelection with assign to write them back. IsLoading
 * is the state shared between loading and inputChanged, and it keeps programmatic fills from
 * marking the page changed.
 */
#include "MeterPage.h"

#include "MeterBitmaps.h"
#include "RuroVizur.h"

#include <CheckBox.h>
#include <ComboBox.h>
#include <Help.h>
#include <Image.h>
#include <Label.h>
#include <Numeric.h>
#include <TextBox.h>
#include <Twips.h>

namespace Dialvo {

namespace {

constexpr double PageWidth = 5700;
constexpr double PageHeight = 3600;

// The pages were laid out in the 8-point dialog face.
crt::FontRef pageFont()
{
    // The font is created once and shared by every page, text box and label that uses it.
    static const crt::FontRef font = crt::StdFont::create("MS Sans Serif", 8.25);
    return font;
}

// A property name missing from the meter's table gives help context 0.
int helpContextOf(const QString &property)
{
    const crt::Member *m = RuroVizur::interfaceTable().find(property);
    return m ? m->helpContext : 0;
}

} // namespace

MeterPage::MeterPage(QWidget *parent, const QString &caption) : crt::PropertyPage(parent)
{
    setCaption(caption);
    setHelpFile("Dialvo.HLP");
    // Twips are converted to pixels. Resizing to the minimum afterwards makes the page start at
    // exactly its design size.
    setMinimumSize(crt::toPixels(PageWidth), crt::toPixels(PageHeight));
    setFont(pageFont()->qfont());
    resize(minimumSize());

    m_logo = new crt::Image(this);
    m_logo->setPicture(crt::StdPicture::fromImage(pageLogo()));
    // The logo's pixel size is converted to twips because move takes twips.
    m_logo->move(0, 0, crt::toTwips(142), crt::toTwips(21));
    m_helpKey = addLabel("(Press key F1 for help on each focused field)", 2280, 0, 3150, 195);
}

crt::TextBox *MeterPage::addTextBox(double left, double top, double width, double height,
                                    const QString &helpProperty)
{
    auto *box = new crt::TextBox(this);
    box->setFont(pageFont());
    box->moveTwips(left, top, width, height);
    crt::setHelpContextID(box, helpContextOf(helpProperty));
    // Wiring Change means every edit, including programmatic setText, reaches inputChanged, where
    // IsLoading filters it.
    connect(box, &crt::TextBox::Change, this, &MeterPage::inputChanged);
    return box;
}

crt::ComboBox *MeterPage::addComboBox(double left, double top, double width, double height,
                                      const QString &helpProperty)
{
    auto *box = new crt::ComboBox(this);
    box->moveTwips(left, top, width, height);
    crt::setHelpContextID(box, helpContextOf(helpProperty));
    // Combo boxes report selection through Click. Unlike text boxes and labels, they are not given
    // the page font here.
    connect(box, &crt::ComboBox::Click, this, &MeterPage::inputChanged);
    return box;
}

crt::CheckBox *MeterPage::addCheckBox(const QString &caption, double left, double top, double width,
                                      double height, const QString &helpProperty)
{
    auto *box = new crt::CheckBox(this, caption);
    box->moveTwips(left, top, width, height);
    // With an empty name, no help context is set. Nothing is connected here, so pages wire each
    // check box's Click themselves.
    if (!helpProperty.isEmpty())
        crt::setHelpContextID(box, helpContextOf(helpProperty));
    return box;
}

crt::Label *MeterPage::addLabel(const QString &caption, double left, double top, double width, double height)
{
    auto *label = new crt::Label(this);
    label->setBackStyle(0);
    label->setFont(pageFont());
    label->setCaption(caption);
    label->move(left, top, width, height);
    return label;
}

void MeterPage::inputChanged()
{
    if (!IsLoading)
        setChanged(true);
}

void MeterPage::loadSelection(const std::function<void()> &steps)
{
    IsLoading = true;
    // Only crt::RuntimeError is caught, so any other exception leaves this function.
    try {
        steps();
    } catch (const crt::RuntimeError &) {
        return;
    }
    IsLoading = false;
}

crt::Control &MeterPage::firstSelected() const
{
    const QList<crt::Control *> selected = SelectedControls();
    // The empty selection is turned into the runtime's "object not set" error, which loadSelection
    // catches.
    if (selected.isEmpty())
        throw crt::RuntimeError(crt::err::ObjectNotSet);
    return *selected.first();
}

void MeterPage::applyToSelection(const std::function<void(crt::Control &)> &firstOnly,
                                 const std::function<void(crt::Control &)> &toEach)
{
    const QList<crt::Control *> selected = SelectedControls();
    // With no selection, nothing is written and no error is raised, unlike firstSelected.
    if (selected.isEmpty())
        return;
    firstOnly(*selected.first());
    // The first meter receives firstOnly and then toEach as well.
    for (crt::Control *c : selected)
        toEach(*c);
}

void MeterPage::assign(crt::Control &control, const QString &property, const QVariant &value)
{
    crt::putProperty(control, property, value);  // the error comes back in the result: dropped
}

void MeterPage::fillList(crt::ComboBox *list, std::initializer_list<QString> items)
{
    // Clearing first means repeated loads do not append duplicate items.
    list->clear();
    for (const QString &item : items)
        list->addItem(item);
}

QString MeterPage::numberText(const QVariant &value)
{
    // A value that does not convert to a number is shown as the formatting of 0.
    return crt::formatGeneral(value.toDouble(), crt::SingleDigits, QLocale::c());
}

} // namespace Dialvo
