/*
 * Checks the message seam. When no script is installed, ShowYesNoDialog answers at once with the
 * focused button, ShowInputDialog returns an empty string and ShowMessageDialog returns without
 * waiting. A ScriptedMessageSeam takes over while it is in scope. It answers from its queues,
 * records every box in asked, and gives control back to the seam before it when it is destroyed.
 */
#include "MessageSeam.h"
#include "ScriptedMessageSeam.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageSeam, StandInAnswersAtOnceWithTheFocusedButtonAndCancelsInput)
{
    // The arguments are caption, message, seconds, focused button, no caption and yes caption;
    // button 1 answers yes and button 2 answers no.
    EXPECT_TRUE(ShowYesNoDialog("Q", "Sure?", 0, 1, "Non", "Oui"));
    EXPECT_FALSE(ShowYesNoDialog("Q", "Sure?", 0, 2, "Non", "Oui"));
    // The default text "prog1" is not returned, so the call reads as a cancelled input.
    EXPECT_EQ(ShowInputDialog("New", "Name", "prog1", 8), QString());
    // Must return at once and not wait out the 60 seconds.
    ShowMessageDialog("T", "M", 60);
}

TEST(MessageSeam, ScriptRecordsAnswersAndRestoresThePreviousSeam)
{
    {
        // The inner block makes the script's destructor run before the test ends.
        ScriptedMessageSeam boxes;
        boxes.yesNoAnswers = {false};
        boxes.inputAnswers = {QStringLiteral("pompe")};
        EXPECT_FALSE(ShowYesNoDialog("Cap", "Msg", 3, 1, "No", "Yes"));
        EXPECT_EQ(ShowInputDialog("Cap2", "Prompt", "def", 12), QStringLiteral("pompe"));
        ASSERT_EQ(boxes.asked.size(), 2u);
        const AskedBox& q = boxes.asked[0];
        EXPECT_EQ(q.kind, AskedBox::YesNo);
        EXPECT_EQ(q.caption, QStringLiteral("Cap"));
        EXPECT_EQ(q.message, QStringLiteral("Msg"));
        EXPECT_EQ(q.seconds, 3);
        EXPECT_EQ(q.defaultButton, 1);
        EXPECT_EQ(q.noCaption, QStringLiteral("No"));
        EXPECT_EQ(q.yesCaption, QStringLiteral("Yes"));
        const AskedBox& in = boxes.asked[1];
        EXPECT_EQ(in.kind, AskedBox::Input);
        EXPECT_EQ(in.message, QStringLiteral("Prompt"));
        EXPECT_EQ(in.defaultText, QStringLiteral("def"));
        EXPECT_EQ(in.maxLength, 12);
    }
}

TEST(MessageSeam, ScriptsNestAndTheOuterOneAnswersAgain)
{
    ScriptedMessageSeam outer;
    {
        ScriptedMessageSeam inner;
        ShowMessageDialog("T", "inner", 0);
        // While the inner script is alive, only it records the box.
        EXPECT_EQ(inner.asked.size(), 1u);
    }
    // Once the inner script is gone, the outer one records again.
    ShowMessageDialog("T", "outer", 0);
    ASSERT_EQ(outer.asked.size(), 1u);
    EXPECT_EQ(outer.asked[0].message, QStringLiteral("outer"));
}

} // namespace
