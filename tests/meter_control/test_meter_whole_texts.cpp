// The meter's own property pages show every designed text whole.

#include "ConfigurePage.h"
#include "GeneralPage.h"
#include "MeterFixture.h"
#include "whole_text_crt.h"

#include <PropertySheet.h>

#include <QApplication>
#include <QTabWidget>

namespace {

// Adds nothing to the fixture; it gives this test its own suite name.
class MeterWholeTexts : public MeterFixture
{
};

TEST_F(MeterWholeTexts, OwnPagesShowEveryDesignedTextWhole)
{
    showAt(2160, 1860);
    auto *general = new Dialvo::General;
    auto *configure = new Dialvo::Configure;
    // The sheet edits the fixture's meter, with the general page first and the configure page
    // second.
    crt::PropertySheet sheet({meter.get()}, {general, configure});
    sheet.show();
    auto *tabs = sheet.findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    const QList<crt::PropertyPage *> pages{general, configure};
    for (crt::PropertyPage *page : pages) {
        // Each page is made current and events are processed, so it is laid out and visible before
        // its texts are measured.
        tabs->setCurrentWidget(page);
        QApplication::processEvents();
        ASSERT_TRUE(page->isVisible());
        wholetext::Options options;
        // addWindowless fills the options from the page before cutTexts uses them, and the grab is
        // kept under a name built from the page caption.
        wholetext::addWindowless(page, options);
        wholetext::keepGrab(page, QStringLiteral("meter-") + page->caption());
        // Each cut text adds its own failure, tagged with the page caption, so one page's faults
        // don't hide another's.
        for (const QString &fault : wholetext::cutTexts(page, options))
            ADD_FAILURE() << page->caption().toStdString() << ": " << fault.toStdString();
    }
}

} // namespace
