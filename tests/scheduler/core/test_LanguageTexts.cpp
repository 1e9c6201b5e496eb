/*
 * Checks the language-text table. SetDefaultTexts puts a built-in string in every global text,
 * languageText looks a text up by its exact key, and SplitKeyValue breaks one ini line apart.
 * LoadLanguageTexts reads Horaxis.ini from the Windows folder. Before each load a text is dirtied
 * on purpose, so the expectations also show that every load starts again from the defaults before
 * it applies the chosen section.
 */
#include "LanguageTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(SetDefaultTexts, GivesEveryTextItsBuiltInDefault)
{
    // Changed first, so the check below shows that SetDefaultTexts overwrites a value that is
    // already set.
    FRM_BTN_OK = QStringLiteral("changed");
    SetDefaultTexts();
    // Each case holds a reference to the global QString, so the comparison reads the value as it
    // is after the reset.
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
    // Every key that languageTextKeys reports must have a non-empty default, and the key is
    // printed when one fails.
    for (const QString& key : languageTextKeys())
        EXPECT_FALSE(languageText(key).isEmpty()) << qPrintable(key);
    EXPECT_EQ(languageText(QStringLiteral("MSG_DELETE")), QStringLiteral("Effacer le fichier"));
    // The lookup is case-sensitive: the same key in lower case finds nothing and gives a null
    // QString.
    EXPECT_EQ(languageText(QStringLiteral("msg_delete")), QString());
}

TEST(SplitKeyValue, SplitsAtTheLastEqualsSign)
{
    // The cases give the rule. A line is split at its last equals sign only when text lies on both
    // sides of it, and only then is the key upper-cased. Blanks are kept as they are, so "a=b=c"
    // gives the key "A=B" and the value "c". A line with no split, such as "key=", "=value" or a
    // header, comes back whole as the key with an empty value.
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
        // Each line is decoded from UTF-8, so the last case takes non-ASCII letters through the
        // upper-casing.
        const KeyValue kv = SplitKeyValue(QString::fromUtf8(c.line));
        EXPECT_EQ(kv.key, QString::fromUtf8(c.key)) << c.line;
        EXPECT_EQ(kv.value, QString::fromUtf8(c.value)) << c.line;
    }
}

} // namespace

#include "winfs.h"
#include "../../platform/prefix_fixture.h"

namespace {

class LoadLanguageTextsTest : public PrefixFixture {
protected:
    // Writes Horaxis.ini in the Windows folder: lines joined by CR LF, Windows-1252.
    void writeIni(const QString& text)
    {
        // The copy is needed because replace works in place and text is a const reference; lone
        // LFs become CR LF before encoding.
        put("windows/Horaxis.ini", winfs::encode1252(QString(text).replace("\n", "\r\n")));
    }
};

struct LanguageCase {
    const char* what;
    const char* file;   // UTF-8, "\n" line ends
    // Only the keys listed here are checked after the load, and any other key may hold any value.
    std::vector<std::pair<const char*, const char*>> texts;   // key -> text after loading
};

TEST_F(LoadLanguageTextsTest, FollowsTheLineRules)
{
    // The cases show a line-by-line reader. The section is the last LANGUAGE value read so far,
    // with the key in any case and the value matched exactly, or ENGLISH when there is none. A
    // header is compared with that value when the reader reaches it, and any other header that
    // starts with "[" plus at least one more character ends the section. A value is taken only if
    // its key is known exactly, it is not empty and it has no further equals sign.
    const LanguageCase cases[] = {
        {"the ENGLISH section without LANGUAGE line",
         "FRM_BTN_OK=outside\n[ENGLISH]\nFRM_BTN_OK=Okay\nMSG_NONE=<none>\n[OTHER]\nFRM_BTN_CLOSE=no\n",
         {{"FRM_BTN_OK", "Okay"}, {"MSG_NONE", "<none>"}, {"FRM_BTN_CLOSE", "&Fermer"}}},
        {"LANGUAGE names a later section",
         "LANGUAGE=GERMAN\n[ENGLISH]\nFRM_BTN_OK=en\n[GERMAN]\nFRM_BTN_OK=de\n",
         {{"FRM_BTN_OK", "de"}}},
        {"the value is not upper-cased",
         "LANGUAGE=german\n[GERMAN]\nFRM_BTN_OK=de\n[german]\nFRM_BTN_CANCEL=small\n",
         {{"FRM_BTN_OK", "OK"}, {"FRM_BTN_CANCEL", "small"}}},
        {"a lower-case key works as LANGUAGE", "language=GERMAN\n[GERMAN]\nFRM_BTN_OK=de\n",
         {{"FRM_BTN_OK", "de"}}},
        {"a header before the LANGUAGE line naming it is not read",
         "[GERMAN]\nFRM_BTN_OK=de\nLANGUAGE=GERMAN\nFRM_BTN_CANCEL=late\n",
         {{"FRM_BTN_OK", "OK"}, {"FRM_BTN_CANCEL", "&Annuler"}}},
        {"the last of several LANGUAGE lines decides",
         "LANGUAGE=GERMAN\nLANGUAGE=DUTCH\n[GERMAN]\nFRM_BTN_OK=de\n[DUTCH]\nFRM_BTN_OK=nl\n",
         {{"FRM_BTN_OK", "nl"}}},
        {"a LANGUAGE line inside the section does not end it",
         "[ENGLISH]\nFRM_BTN_OK=en\nLANGUAGE=GERMAN\nFRM_BTN_CANCEL=still\n[GERMAN]\nMSG_NONE=de\n",
         {{"FRM_BTN_OK", "en"}, {"FRM_BTN_CANCEL", "still"}, {"MSG_NONE", "de"}}},
        {"key case, blanks around the equals sign",
         "[ENGLISH]\nfrm_btn_ok=lower\nFRM_BTN_CANCEL =blank before\nMSG_NONE= blank after\n",
         {{"FRM_BTN_OK", "lower"}, {"FRM_BTN_CANCEL", "&Annuler"}, {"MSG_NONE", " blank after"}}},
        {"an empty value or a second equals sign is ignored",
         "[ENGLISH]\nFRM_BTN_OK=\nFRM_BTN_CANCEL=a=b\nMSG_NONE==x\n",
         {{"FRM_BTN_OK", "OK"}, {"FRM_BTN_CANCEL", "&Annuler"}, {"MSG_NONE", "<aucun>"}}},
        {"a lone [ does not end the section, [x does",
         "[ENGLISH]\n[\nFRM_BTN_OK=after bracket\n[x\nFRM_BTN_CANCEL=after [x\n",
         {{"FRM_BTN_OK", "after bracket"}, {"FRM_BTN_CANCEL", "&Annuler"}}},
        {"later values win, a repeated section is read again, its own header keeps it open",
         "[ENGLISH]\nFRM_BTN_OK=one\nFRM_BTN_OK=two\n[ENGLISH]\nFRM_BTN_CANCEL=c1\n[OTHER]\n"
         "FRM_BTN_CLOSE=no\n[ENGLISH]\nFRM_BTN_CLOSE=yes\n",
         {{"FRM_BTN_OK", "two"}, {"FRM_BTN_CANCEL", "c1"}, {"FRM_BTN_CLOSE", "yes"}}},
        {"unknown keys, comments and blank lines change nothing",
         "; comment\n\n[ENGLISH]\nNOT_A_KEY=x\n; FRM_BTN_OK=y\n\nDAY_MONDAY= Monday \n",
         {{"FRM_BTN_OK", "OK"}, {"DAY_MONDAY", " Monday "}}},
        {"Windows-1252 letters and LF-only lines",
         "[ENGLISH]\nMONTH_FEB=Février\nFRM_PROG=Prix €\n",
         {{"MONTH_FEB", "Février"}, {"FRM_PROG", "Prix €"}}},
        {"a header with trailing blank is another section",
         "[ENGLISH] \nFRM_BTN_OK=no\n", {{"FRM_BTN_OK", "OK"}}},
    };
    // Every case rewrites the same file, so nothing carries over from one case to the next except
    // the globals, and the load is expected to reset those.
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(QString::fromUtf8(c.file));
        // Cases that expect a default, such as "OK", pass only if the load replaces this stale
        // value.
        FRM_BTN_OK = QStringLiteral("stale");
        LoadLanguageTexts();
        for (const auto& [key, text] : c.texts)
            EXPECT_EQ(languageText(key), QString::fromUtf8(text)) << key;
    }
}

TEST_F(LoadLanguageTextsTest, WithoutTheFileEveryTextKeepsItsDefault)
{
    FRM_BTN_OK = QStringLiteral("stale");
    // With no ini file present the load still resets: the stale value goes back to "OK".
    LoadLanguageTexts();
    EXPECT_EQ(FRM_BTN_OK, QStringLiteral("OK"));
    EXPECT_EQ(MONTH_DEC, QString::fromUtf8("Décembre"));
}

TEST_F(LoadLanguageTextsTest, FindsTheFileWithoutRegardToCaseInTheWindowsFolder)
{
    // Folder and file names both differ in case from the usual ones and are still found.
    put("WINDOWS/horaxis.INI", "[ENGLISH]\r\nFRM_BTN_OK=found\r\n");
    LoadLanguageTexts();
    EXPECT_EQ(FRM_BTN_OK, QStringLiteral("found"));

    put("winnt/Horaxis.ini", "[ENGLISH]\r\nFRM_BTN_OK=winnt\r\n");
    // WINDIR picks the folder. Its last part is matched without regard to case against the folder
    // on disk, so the "winnt" file now wins over "WINDOWS".
    qputenv("WINDIR", "C:\\WinNT");
    LoadLanguageTexts();
    EXPECT_EQ(FRM_BTN_OK, QStringLiteral("winnt"));
}

TEST_F(LoadLanguageTextsTest, JunkAndVeryLongLinesAreIgnored)
{
    // The array starts with a NUL byte, so the byte count has to be passed; the pointer-only
    // constructor would stop at that byte and give an empty array.
    static const char junk[] = "\0\xff\xfe[\r\x01=\x02\r\n[ENGLISH]\r\n";
    QByteArray bytes(junk, sizeof junk - 1);
    // A key of 1 << 20 = 1048576 letters matches no text and is skipped without harm.
    bytes += QByteArray(1 << 20, 'A') + "=long\r\n";
    bytes += "FRM_BTN_CANCEL=" + QByteArray(1 << 20, 'b') + "\r\n";
    // A CR that is not followed by LF stays inside the value. The lines "=", "==" and a lone "["
    // change nothing, and the section stays open.
    bytes += "FRM_BTN_OK=ok\rstill the same line\n\r\n=\n==\n[\r\n";
    put("windows/Horaxis.ini", bytes);
    LoadLanguageTexts();
    EXPECT_EQ(FRM_BTN_OK, QStringLiteral("ok\rstill the same line"));
    // The 1048576-character value is kept whole, with no cut.
    EXPECT_EQ(FRM_BTN_CANCEL.size(), 1 << 20);
    EXPECT_EQ(MSG_NONE, QStringLiteral("<aucun>"));
}

TEST_F(LoadLanguageTextsTest, EveryKeyCanBeSetFromTheFile)
{
    QString file = QStringLiteral("[ENGLISH]\n");
    // Each key gets "x" plus its own name, so a value stored under the wrong key would show up as
    // a mismatch.
    for (const QString& key : languageTextKeys())
        file += key + QStringLiteral("=x") + key + QLatin1Char('\n');
    writeIni(file);
    LoadLanguageTexts();
    for (const QString& key : languageTextKeys())
        EXPECT_EQ(languageText(key), QStringLiteral("x") + key);
    // Read through the global variable itself, which ties that variable to its key in the table.
    EXPECT_EQ(FRM_SELECT_TAG_CAPTION2D, QStringLiteral("xFRM_SELECT_TAG_CAPTION2D"));
}

} // namespace
