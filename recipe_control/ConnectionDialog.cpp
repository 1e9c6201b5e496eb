/*
 * Edits a connection string through one input per known key while keeping every other pair. The
 * constructor splits the string into pairs, keeps them in order in m_pairs and fills the input
 * inputFor assigns to each key. connectionString walks the same pairs again, writes back the
 * inputs' texts, appends newly filled keys and returns the original text when nothing changed.
 * Passwords nested in other values show masked and are restored from the opened values.
 */
#include "ConnectionDialog.h"

#include "Connection.h"
#include "ConnectionString.h"
#include "ErrorBoundary.h"
#include "MessageBox.h"
#include "ModalForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

bool keyIs(const QString& key, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

ConnectionDialog::ConnectionDialog(const QString& connectionString, QWidget* parent)
    : QDialog(parent), cboProvider(new QComboBox(this)), txtFile(new QLineEdit(this)),
      cmdBrowse(new QPushButton(QStringLiteral("..."), this)), txtDatabase(new QLineEdit(this)),
      txtHost(new QLineEdit(this)), txtPort(new QLineEdit(this)), txtUser(new QLineEdit(this)),
      txtPassword(new QLineEdit(this)), txtOptions(new QLineEdit(this)),
      cmdTest(new QPushButton(QStringLiteral("&Test Connection"), this))
{
    setWindowTitle(QStringLiteral("Database Connection"));
    setMinimumWidth(440);
    cboProvider->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL"), QStringLiteral("ODBC")});
    txtPassword->setEchoMode(QLineEdit::Password);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(cmdBrowse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Provider:"), cboProvider);
    form->addRow(QStringLiteral("File:"), fileRow);
    form->addRow(QStringLiteral("&Database:"), txtDatabase);
    form->addRow(QStringLiteral("&Host:"), txtHost);
    form->addRow(QStringLiteral("P&ort:"), txtPort);
    form->addRow(QStringLiteral("&User:"), txtUser);
    form->addRow(QStringLiteral("Pass&word:"), txtPassword);
    form->addRow(QStringLiteral("Op&tions:"), txtOptions);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(cmdTest, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    crt::connectDroppingErrors(cmdBrowse, &QPushButton::clicked, this, &ConnectionDialog::browse);
    crt::connectDroppingErrors(cmdTest, &QPushButton::clicked, this, &ConnectionDialog::testConnection);
    connect(cboProvider, &QComboBox::currentIndexChanged, this, &ConnectionDialog::providerChanged);

    m_original = connectionString;
    const ado::ConnectionSettings settings = ado::parseConnectionString(connectionString);
    // findText gives -1 for a provider name not in the list, which qMax turns into the first
    // entry, SQLite.
    cboProvider->setCurrentIndex(qMax(0, cboProvider->findText(settings.providerName)));
    const QList<ado::ConnectionPair> pairs = ado::connectionPairs(connectionString);
    // Found before the pairs are walked, because inputFor gives Data Source and Database no input
    // under ODBC when a DSN key exists anywhere in the string.
    m_hasDsn = std::any_of(pairs.begin(), pairs.end(), [](const ado::ConnectionPair& p) { return keyIs(p.key, {"DSN"}); });
    for (const ado::ConnectionPair& p : pairs) {
        m_pairs.append({p.key, p.value});
        // A password inside another value (Data Source="DSN=x;PWD=y") shows
        // masked as in the page.
        if (QLineEdit* input = inputFor(p.key, settings.providerName))
            input->setText(input == txtPassword ? p.value : ado::maskPasswords(p.value));
    }
    // Selecting the first entry again changes no index and emits nothing, so the enabled states
    // are set here for that case.
    providerChanged();
}

// Maps a key to the input that shows it under the given provider, or null when the pair is kept as
// it stands; "DSN=x;Database=y" under ODBC shows x in txtDatabase and keeps Database=y. Provider
// and Driver also get null and are handled by connectionString first.
QLineEdit* ConnectionDialog::inputFor(const QString& key, const QString& provider) const
{
    // ODBC names its data source by DSN= where the string has that key.
    const bool odbc = provider == QLatin1String("ODBC");
    if (keyIs(key, {"DSN"}))
        return odbc ? txtDatabase : nullptr;
    if (keyIs(key, {"Data Source", "Database"}))
        return provider == QLatin1String("SQLite") ? txtFile : odbc && m_hasDsn ? nullptr : txtDatabase;
    if (keyIs(key, {"Server", "Host"}))
        return txtHost;
    if (keyIs(key, {"Port"}))
        return txtPort;
    if (keyIs(key, {"User ID", "UID"}))
        return txtUser;
    if (keyIs(key, {"Password", "PWD"}))
        return txtPassword;
    if (keyIs(key, {"Options"}))
        return txtOptions;
    return nullptr;
}

void ConnectionDialog::providerChanged()
{
    // Password and options stay enabled for every provider; SQLite uses the file instead of
    // database, host, port and user.
    const bool file = cboProvider->currentText() == QLatin1String("SQLite");
    txtFile->setEnabled(file);
    cmdBrowse->setEnabled(file);
    for (QLineEdit* e : {txtDatabase, txtHost, txtPort, txtUser})
        e->setEnabled(!file);
}

QString ConnectionDialog::connectionString() const
{
    // The keys as opened keep their spelling and place; an input emptied
    // drops its key (one empty from the start keeps it: an empty DSN= still
    // wins over Database=); inputs filled anew follow.
    const QString provider = cboProvider->currentText();
    const bool sqlite = provider == QLatin1String("SQLite");
    QList<ado::ConnectionPair> pairs;
    QList<const QLineEdit*> written;
    bool providerWritten = false;
    for (const auto& [key, value] : m_pairs) {
        // Only the first Provider or Driver pair is written, under its own key. Its value stays
        // when parsing that pair alone names the chosen provider; otherwise the provider's name
        // replaces it. Later such pairs are dropped.
        if (keyIs(key, {"Provider", "Driver"})) {
            if (providerWritten)
                continue;
            providerWritten = true;
            const bool same = ado::parseConnectionString(key + u'=' + value).providerName == provider;
            pairs.append({key, same ? value : provider});
            continue;
        }
        const QLineEdit* input = inputFor(key, provider);
        if (!input) {
            pairs.append({key, value});
            continue;
        }
        // Several keys share one input (Server and Host): only the first is written back, the rest
        // are dropped.
        if (written.contains(input))
            continue;
        written.append(input);
        // unmaskPasswords takes the hidden passwords from the value as opened, so masked text
        // written back keeps the real password.
        if (!input->text().isEmpty() || value.isEmpty())
            pairs.append({key, input == txtPassword ? input->text() : ado::unmaskPasswords(input->text(), value)});
    }
    // A string without any provider key gets a Provider pair in front.
    if (!providerWritten)
        pairs.prepend({QStringLiteral("Provider"), provider});
    // Canonical keys for inputs that no opened pair used, appended in this order when filled. The
    // file input counts only for SQLite, and the database input only for the other providers.
    const std::pair<const char*, const QLineEdit*> fresh[] = {
        {"Data Source", sqlite ? txtFile : nullptr}, {"Database", sqlite ? nullptr : txtDatabase},
        {"Server", txtHost}, {"Port", txtPort}, {"User ID", txtUser}, {"Password", txtPassword},
        {"Options", txtOptions}};
    for (const auto& [key, input] : fresh)
        if (input && !written.contains(input) && !input->text().isEmpty())
            pairs.append({QLatin1String(key), input->text()});
    // The same keys and values in the same order return the opened text itself rather than a
    // rejoined one.
    bool unchanged = pairs.size() == m_pairs.size();
    for (qsizetype i = 0; unchanged && i < pairs.size(); ++i)
        unchanged = pairs[i].key == m_pairs[i].first && pairs[i].value == m_pairs[i].second;
    return unchanged ? m_original : ado::joinConnectionPairs(pairs);
}

void ConnectionDialog::browse()
{
    // Starts at the file typed so far and accepts only an existing file; a cancelled chooser
    // leaves the input as it is.
    QFileDialog chooser(this, QStringLiteral("Database file"), txtFile->text());
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters({QStringLiteral("SQLite databases (*.db *.sqlite *.sqlite3)"), QStringLiteral("All files (*)")});
    if (crt::showModal(chooser) == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        txtFile->setText(chooser.selectedFiles().first());
}

void ConnectionDialog::testConnection()
{
    // Tests the string the inputs build now, before OK, on a connection of its own. The error text
    // is masked so no password shows in the message.
    ado::Connection test;
    test.commandTimeout = 10;
    const ado::Error e = test.open(connectionString());
    if (e)
        crt::MsgBox(QStringLiteral("Test connection failed: (%1) %2").arg(e.number).arg(ado::maskPasswords(e.description)),
                    crt::mb::Critical, windowTitle(), this);
    else
        crt::MsgBox(QStringLiteral("Test connection succeeded."), crt::mb::Information, windowTitle(), this);
}
