#pragma once
// The stand-in for the ADO data control: it holds a connection string, a
// command type and a record source, and Refresh opens them into its
// recordset, over one connection of its own. The data grid binds to it.
// There is no recordset object before the first refresh.

#include "AdoError.h"
#include "Connection.h"
#include "Recordset.h"

#include <QObject>

#include <memory>

namespace ado {

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text) { m_connectionString = text; }
    int commandType() const { return m_commandType; }
    void setCommandType(int type) { m_commandType = type; }
    QString recordSource() const { return m_recordSource; }
    void setRecordSource(const QString& text) { m_recordSource = text; }

    Recordset* recordset() const { return m_recordset.get(); }
    Connection& connection() { return m_connection; }

    // Opens (again) connection and recordset; a failure leaves the recordset
    // closed and returns the error.
    Error refresh();

signals:
    // The recordset object appeared or was opened on another source.
    void recordsetReplaced();

private:
    QString m_connectionString;
    int m_commandType = CmdUnknown;
    QString m_recordSource;
    Connection m_connection;
    std::unique_ptr<Recordset> m_recordset;
};

} // namespace ado
