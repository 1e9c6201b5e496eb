/*
 * A modal seek dialog: the user picks a comparison operator and types a value, and the outcome
 * goes to the thread-shared variables. OK stores SeekOperator and SeekValue and sets SeekResult to
 * 1. Clear empties SeekValue and sets 2, and Cancel or closing the frame sets 0. The layout is
 * given in twips and converted to pixels. On load, the value is prefilled from the previous
 * SeekValue, but the operator always resets to "=".
 */
#include "SeekDialog.h"

#include "MessageBox.h"
#include "ErrorBoundary.h"
#include "ModalForm.h"
#include "OptionButton.h"
#include "RptModule1.h"
#include "StdFont.h"
#include "TextBox.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace crt;

namespace {

// The caption is what the option button shows, and seekOperator is the text stored for the filter;
// left and top are twips.
struct OperatorOption {
    const char* caption;
    const char* seekOperator;
    double left, top;
};
// Entry i belongs to option button i. cmdOK_Click maps the checked button back through this index,
// so the two must stay aligned. "Like" is stored as "LIKE".
const OperatorOption kOperators[] = {
    {"=", "=", 900, 120},   {">=", ">=", 1540, 120}, {"<=", "<=", 2180, 120}, {">", ">", 2820, 120},
    {"<", "<", 3460, 120},  {"<>", "<>", 4100, 120}, {"Like", "LIKE", 900, 480},
};

// All three buttons share top and size and differ only in left. autoDefault is off so that only OK
// acts as the default button.
QPushButton* button(QWidget* parent, const char* caption, const char* toolTip, double left)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setToolTip(QString::fromLatin1(toolTip));
    b->setAutoDefault(false);
    b->setGeometry(toPixelRect(left, 1380, 1095, 375));
    return b;
}

} // namespace

frmSeek::frmSeek(QWidget* parent) : QDialog(parent)
{
    setFont(StdFont::create(QStringLiteral("Tahoma"), 8.25)->qfont());
    setFixedSize(toPixels(4755), toPixels(1920));
    // The loop reads kOperators[i] for every option button, so the array must have at least as
    // many entries as optSeekOperator.
    for (size_t i = 0; i < optSeekOperator.size(); ++i) {
        const OperatorOption& o = kOperators[i];
        optSeekOperator[i] = new OptionButton(this, QString::fromLatin1(o.caption));
        optSeekOperator[i]->moveTwips(o.left, o.top, 640, 255);
        // Picking an operator moves focus straight to the value box.
        connect(optSeekOperator[i], &OptionButton::Click, this, [this] { txtSeekValue->editor()->setFocus(); });
    }
    // The Like option is widened to 900 twips, overriding the 640 given in the loop.
    optSeekOperator[6]->moveTwips(900, 480, 900, 255);
    lblLabels[0] = new QLabel(this);
    lblLabels[0]->setGeometry(toPixelRect(120, 120, 840, 255));
    lblLabels[1] = new QLabel(this);
    lblLabels[1]->setGeometry(toPixelRect(120, 900, 840, 255));
    txtSeekValue = new TextBox(this);
    txtSeekValue->moveTwips(960, 870, 3675, 315);
    lblLabels[1]->setBuddy(txtSeekValue->editor());
    cmdOK = button(this, "&OK", "Apply filter", 1200);
    cmdOK->setDefault(true);
    cmdClear = button(this, "Cl&ear", "Clear filter", 2370);
    cmdCancel = button(this, "&Cancel", "Quit without changes", 3540);
    setCancelButton(*this, cmdClear);
    connectDroppingErrors(cmdOK, &QPushButton::clicked, this, &frmSeek::cmdOK_Click);
    connectDroppingErrors(cmdClear, &QPushButton::clicked, this, &frmSeek::cmdClear_Click);
    connectDroppingErrors(cmdCancel, &QPushButton::clicked, this, &frmSeek::cmdCancel_Click);
    Form_Load();
}

void frmSeek::Form_Load()
{
    setWindowTitle(QStringLiteral("Seek Parameters"));
    cmdOK->setText(QStringLiteral("&OK"));
    cmdCancel->setText(QStringLiteral("&Cancel"));
    lblLabels[0]->setText(QStringLiteral("Operator:"));
    lblLabels[1]->setText(QStringLiteral("&Value:"));
    // The first operator, "=", is checked on every load; only the value is carried over from the
    // last seek.
    optSeekOperator[0]->setValue(true);
    txtSeekValue->setText(RptModule1::threadVariables().SeekValue);
    txtSeekValue->editor()->setFocus();
}

void frmSeek::cmdOK_Click()
{
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    const QString value = txtSeekValue->text();
    // The warning does not alter the value. Yes keeps it exactly as typed, and No returns to the
    // dialog with nothing stored.
    if (value.contains(u'\'')) {
        const int answer = RptModule1::ShowMessage(
            QStringLiteral("To include single quotation marks (') in the filter Value, use two single quotation "
                           "marks to represent one. Click YES if you want to proceed. Click NO if you want to "
                           "modify the Value"),
            mb::YesNo);
        if (answer == mb::No)
            return;
    }
    // The first checked option wins. If none is checked, SeekOperator keeps its previous value.
    for (size_t i = 0; i < optSeekOperator.size(); ++i) {
        if (optSeekOperator[i]->value()) {
            shared.SeekOperator = QString::fromLatin1(kOperators[i].seekOperator);
            break;
        }
    }
    shared.SeekValue = value;
    shared.SeekResult = 1;
    done(Accepted);
}

// Clear empties the stored value and sets result 2, yet closes as Rejected, like Cancel.
void frmSeek::cmdClear_Click()
{
    RptModule1::ThreadVariables& shared = RptModule1::threadVariables();
    shared.SeekValue.clear();
    shared.SeekResult = 2;
    done(Rejected);
}

void frmSeek::cmdCancel_Click()
{
    RptModule1::threadVariables().SeekResult = 0;
    done(Rejected);
}

// Closing from the frame is Cancel, so a dismissed form never applies the
// outcome of an earlier one.
void frmSeek::closeEvent(QCloseEvent* event)
{
    RptModule1::threadVariables().SeekResult = 0;
    QDialog::closeEvent(event);
}

void frmSeek::keyPressEvent(QKeyEvent* event)
{
    // Only plain Escape is mapped to Clear; Escape with any modifier goes to QDialog's default
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClear->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
