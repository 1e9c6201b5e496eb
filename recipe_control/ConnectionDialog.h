#pragma once
// The dialog that builds a recipe connection string: provider (SQLite,
// PostgreSQL, ODBC), the SQLite file (with a chooser) or the database, host,
// port, user, password (masked) and driver options. It opens on a given
// string, keeps the keys it does not show, tests the connection on request
// and gives the built string back; the caller takes it only on OK.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class ConnectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionDialog(const QString& connectionString, QWidget* parent = nullptr);

    QString connectionString() const;

    QComboBox* cboProvider;
    QLineEdit* txtFile;
    QPushButton* cmdBrowse;
    QLineEdit* txtDatabase;
    QLineEdit* txtHost;
    QLineEdit* txtPort;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    QLineEdit* txtOptions;
    QPushButton* cmdTest;

private:
    void browse();
    void testConnection();
    void providerChanged();
    QLineEdit* inputFor(const QString& key, const QString& provider) const;

    QString m_original;
    bool m_hasDsn = false;
    QList<std::pair<QString, QString>> m_pairs;   // as opened: key, value
};
