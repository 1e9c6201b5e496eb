// The task-bar hiding component.
#include "application.h"
#include "TaskBarHider.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// desktop::application() is shared by every test, so the designing flag and the taskbar button
// visibility are reset after each test to keep them from leaking into the next one.
class NoTaskTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        desktop::application().setDesigning(false);
        desktop::application().setTaskbarButtonVisible(true);
    }
};

TEST_F(NoTaskTest, HideFormHidesAndRestoresTheTaskbarButton)
{
    QWidget form;
    TNoTask noTask(&form);
    // HideForm starts false. Setting true twice still hides the button, and setting false restores
    // it, even after the title changed in between.
    EXPECT_FALSE(noTask.HideForm());
    noTask.setHideForm(true);
    noTask.setHideForm(true);
    EXPECT_FALSE(desktop::application().taskbarButtonVisible());
    desktop::application().setTitle(QStringLiteral("Vexora Time Scheduler"));
    noTask.setHideForm(false);
    EXPECT_TRUE(desktop::application().taskbarButtonVisible());
}

TEST_F(NoTaskTest, LoadedAppliesTheStoredValueAtRunTimeOnly)
{
    QWidget form;
    TNoTask noTask(&form);
    noTask.setHideForm(true);
    desktop::application().setTaskbarButtonVisible(true);
    // Loaded reapplies the stored true at run time and hides the button that was made visible. In
    // design mode it leaves the visibility alone.
    noTask.Loaded();
    EXPECT_FALSE(desktop::application().taskbarButtonVisible());

    desktop::application().setDesigning(true);
    desktop::application().setTaskbarButtonVisible(true);
    noTask.Loaded();
    EXPECT_TRUE(desktop::application().taskbarButtonVisible());
}

TEST_F(NoTaskTest, RunTimeAcceptsAnyOwnerAndASecondComponent)
{
    QWidget form;
    QObject notAForm;
    TNoTask first(&form);
    TNoTask second(&form);
    // At run time neither a second component on the same form nor a plain QObject owner causes the
    // constructor to throw.
    TNoTask third(&notAForm);
    SUCCEED();
}

TEST_F(NoTaskTest, DesignTimeRefusesAnOwnerThatIsNoFormAndASecondComponent)
{
    desktop::application().setDesigning(true);
    QWidget form;
    QWidget inner(&form);
    QObject notAForm;
    try {
        TNoTask onObject(&notAForm);
        ADD_FAILURE() << "accepted an owner that is not a form";
    } catch (const TFormNotOwner& e) {
        EXPECT_STREQ(e.what(), "The owner of TNoTask Component is not a TForm");
    }
    // A widget that has a parent is refused just like a QObject.
    EXPECT_THROW(TNoTask onChildWidget(&inner), TFormNotOwner);
    TNoTask first(&form);
    try {
        TNoTask second(&form);
        ADD_FAILURE() << "accepted a second component";
    } catch (const TDuplicateComponent& e) {
        EXPECT_STREQ(e.what(), "There is already a TNoTask component on this Form");
    }
    // The refused second component does not stay as a child, so the form holds only the first one.
    EXPECT_EQ(form.findChildren<TNoTask*>().size(), 1);
}

} // namespace
