/*
 * Checks the built-in language texts and the splitting of language-file lines into a key and a
 * value. The first test overwrites one text and then calls SetDefaultTexts. It compares a sample
 * of texts with their defaults and checks that every listed key has a non-empty text. It also
 * shows that lookup by key is case-sensitive. The second test feeds lines to SplitKeyValue and
 * checks both parts it returns.
 */
#include "localise.h"

#include <gtest/gtest.h>

namespace {

TEST(SetDefaultTexts, GivesEveryTextItsBuiltInDefault)
{
    // Changing a text first shows that SetDefaultTexts writes over an earlier value and does not
    // only fill empty texts.
    FRM_BTN_OK = QStringLiteral("changed");
    SetDefaultTexts();
    // The members are references to the global texts, so the comparisons read each text as it
    // stands after the reset.
    const struct {
        const QString& text;
        const char* expected;
    } cases[] = {
        {FRM_KALVO_TITEL, "Gestion calendaire Vexora"},
        {FRM_BTN_OK, "OK"},
        {FRM_BTN_CANCEL, "&Annuler"},
        {FRM_PRG_BTN_SAVEAS, "En&registrer sous"},
        {MSG_ERR_VEXORAINI, "Fichier VEXORA.INI non trouvé"},
        {MSG_ERR_DIRCREATE, "Impossible de créer le sous-repértoire"},
        {MSG_ERR_DIGITAL, "La valeur doit être '0' ou '1'"},
        {MSG_NONE, "<aucun>"},
        {MSG_ERR_MAXTAGS, "The maximum number of tags is"},
        {FRM_ABOUT_PARAMETERS, "Paramètres de commande"},
        {MONTH_FEB, "Fèvrier"},
        {MONTH_AUG, "Août"},
        {MONTH_DEC, "Décembre"},
        {DAY_SUNDAY, "Dimanche"},
        {OVRTIME, "Time"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
    for (const QString& key : languageTextKeys())
        EXPECT_FALSE(languageText(key).isEmpty()) << qPrintable(key);
    EXPECT_EQ(languageText(QStringLiteral("MSG_DELETE")), QStringLiteral("Effacer le fichier"));
    // The lower-case spelling of an existing key yields an empty string, so keys are matched
    // exactly.
    EXPECT_EQ(languageText(QStringLiteral("msg_delete")), QString());
}

TEST(SplitKeyValue, SplitsAtTheLastEqualsSign)
{
    // The cases show the rule: the split is at the last '=', the key is upper-cased and spaces on
    // both sides are kept. A line with no '=', or whose only '=' is first or last, comes back
    // whole as the key in its own case with an empty value. So "a=b=c" gives "A=B" and "c", but
    // "key=" stays "key=". In the last case only the ASCII letter of the key changes case; the
    // multi-byte characters keep theirs.
    const struct {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"FRM_BTN_OK=Ok", "FRM_BTN_OK", "Ok"},
        {"frm_btn_ok=Ok", "FRM_BTN_OK", "Ok"},
        {"FRM_BTN_OK = Ok ", "FRM_BTN_OK ", " Ok "},
        {"a=b=c", "A=B", "c"},
        {"[ENGLISH]", "[ENGLISH]", ""},
        {"lower no equals", "lower no equals", ""},
        {"=value", "=value", ""},
        {"key=", "key=", ""},
        {"=", "=", ""},
        {"", "", ""},
        {"language=french", "LANGUAGE", "french"},
        {"\xc3\xa9t\xc3\xa9=\xc3\xa9", "\xc3\xa9T\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        const KeyValue kv = SplitKeyValue(QString::fromUtf8(c.line));
        EXPECT_EQ(kv.key, QString::fromUtf8(c.key)) << c.line;
        EXPECT_EQ(kv.value, QString::fromUtf8(c.value)) << c.line;
    }
}

} // namespace
