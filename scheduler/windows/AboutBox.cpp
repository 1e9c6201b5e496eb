/*
 * The about box and the version helpers it uses. The constructor builds the greyed command-line
 * samples, the two underlined link labels and the buttons, then runs FormCreate, which sets the
 * version text and the localised captions and widens the box to fit the title line. The Info
 * button copies the About* strings, which the main window sets, into InfoDlg and shows it modally.
 * A mouse release on a link label is caught by this dialog's event filter and opens the label's
 * address with the system's handler.
 */
#include "AboutBox.h"

#include "application.h"
#include "DesignedFont.h"
#include "desktop.h"
#include "FileAndTextHelpers.h"
#include "FocusMark.h"
#include "LanguageTexts.h"
#include "ModalWindow.h"
#include "RunInformation.h"
#include "RunState.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QUrl>

TAboutform* Aboutform = nullptr;
QString VersionText;
QString AboutParams;
QString AboutPriDir;
QString AboutStbyDir;
QString AboutSchedulerDir;
QString AboutUserDir;
QString AboutIniFile;

namespace {

// Settings of the deliverable: the sites of the SCADA system's maker and of
// the scheduler's maker.
const QString scadaMakerSite = QStringLiteral("https://www.vexora.example/");
const QString schedulerMakerSite = QStringLiteral("https://www.horaxis.example/");

QLabel* fixedLabel(const char* text, QWidget* parent, int left, int top)
{
    // The sample texts are Latin-1 literals and are not localised.
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->move(left, top);
    QPalette grey = label->palette();
    grey.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(grey);
    return label;
}

QLabel* linkLabel(const QString& address, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(address, parent);
    label->move(left, top);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    label->setPalette(navy);
    QFont underlined;   // only the underline: the face follows the window's
    underlined.setUnderline(true);
    label->setFont(underlined);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

void openAddress(const QString& address)
{
    // An address the system cannot open is ignored.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

} // namespace

bool GetFileVersion(const QString& fileName, quint16& major, quint16& minor,
                    quint16& release, quint16& build)
{
    major = minor = release = build = 0;
    // Only the running program has a version. Canonical paths compare the file as it is found on
    // disk, and a file that does not exist has an empty canonical path, so it never matches.
    if (QFileInfo(fileName).canonicalFilePath() != QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return false;
    const QStringList parts = QStringLiteral(HORAXIS_VERSION).split(QLatin1Char('.'));
    quint16* fields[] = {&major, &minor, &release, &build};
    // Missing parts stay 0 and parts past the fourth are ignored. A part that is not a number, or
    // that exceeds 65535, gives 0 through toUShort. E.g. "3.1.2" yields 3, 1, 2 and build 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = parts.at(i).toUShort();
    return true;
}

QString FormatVersionText()
{
    quint16 major, minor, release, build;
    GetFileVersion(QCoreApplication::applicationFilePath(), major, minor, release, build);
    return QStringLiteral("%1.%2.%3 Build %4").arg(major).arg(minor).arg(release).arg(build);
}

void SetVersionText()
{
    VersionText = FormatVersionText();
}

TAboutform::TAboutform()
    : LabelAbout(new QLabel(this))
    , GroupBox1(new QGroupBox(this))
    , Label5(fixedLabel(".exe [vexora.ini] ", GroupBox1, 12, 17))
    , Label3(fixedLabel(".exe [vexora.ini] [nom projet]", GroupBox1, 12, 33))
    , Label4(fixedLabel(".exe [vexora.ini] [KALVO_PRI_STBY]", GroupBox1, 12, 50))
    // The word search comes first, as the program block takes it.
    , Label6(fixedLabel(".exe [search] [Path projet] [sTag]", GroupBox1, 12, 66))
    , Label7(fixedLabel(".exe [vexora.ini] [Nom projet] [PrgSelect]", GroupBox1, 12, 83))
    , Button3(new QPushButton(QStringLiteral("&Info"), GroupBox1))
    , Label2(linkLabel(scadaMakerSite, this, 20, 229))
    , Label8(linkLabel(schedulerMakerSite, this, 20, 246))
    , Button1(new QPushButton(this))
{
    setObjectName(QStringLiteral("Aboutform"));
    setFont(designedFont(8.25));
    setWindowTitle(QStringLiteral("A propos ..."));
    resize(364, 278);
    LabelAbout->move(17, 6);
    QFont bold = LabelAbout->font();
    bold.setBold(true);
    bold.setPointSize(12);
    LabelAbout->setFont(bold);
    GroupBox1->setGeometry(18, 114, 328, 106);
    Button3->setGeometry(251, 15, 66, 23);
    Button1->setGeometry(274, 235, 73, 25);
    Button1->setDefault(true);
    ShowFocusMark(Button1);
    // The link labels take no clicks themselves; eventFilter turns a mouse release on either one
    // into Label2Click or Label8Click.
    Label2->installEventFilter(this);
    Label8->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &TAboutform::Button3Click);
    // Runs after the widgets exist, since it sets their texts and measures the title label.
    FormCreate();
}

void TAboutform::FormCreate()
{
    SetVersionText();
    setWindowTitle(FRM_ABOUT_TITEL);
    LabelAbout->setText(FRM_ABOUT_INFO + QLatin1Char(' ') + VersionText);
    LabelAbout->adjustSize();
    // The title line is shown whole: the box widens to it, keeping the margin at its left.
    const int titleWidth = LabelAbout->x() + LabelAbout->width() + LabelAbout->x();
    if (width() < titleWidth)
        resize(titleWidth, height());
    GroupBox1->setTitle(FRM_ABOUT_PARAMETERS);
    Button1->setText(FRM_BTN_OK);
}

void TAboutform::Button3Click()
{
    // Without an InfoDlg the button does nothing.
    if (!InfoDlg)
        return;
    InfoDlg->Edit1->setText(AboutParams);
    InfoDlg->EditPri->setText(AboutPriDir);
    InfoDlg->EditStby->setText(AboutStbyDir);
    InfoDlg->Edit4->setText(AboutSchedulerDir);
    InfoDlg->Edit5->setText(AboutUserDir);
    InfoDlg->Edit6->setText(AboutIniFile);
    // The dialog's title shows the full path of the running program.
    InfoDlg->setWindowTitle(QCoreApplication::applicationFilePath());
    showModal(InfoDlg);
}

void TAboutform::Label2Click()
{
    openAddress(Label2->text());
}

void TAboutform::Label8Click()
{
    openAddress(Label8->text());
}

void TAboutform::showEvent(QShowEvent* event)
{
    desktop::centreOnMainForm(this);
    QDialog::showEvent(event);
}

bool TAboutform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label2)
            Label2Click();
        else if (watched == Label8)
            Label8Click();
    }
    // The release is not consumed, so the label still receives it.
    return QDialog::eventFilter(watched, event);
}
