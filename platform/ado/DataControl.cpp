/*
 * Refresh reopens the control's own connection only when needed, then opens the recordset on it
 * and tells bound grids.
 */
#include "DataControl.h"

namespace ado {

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl()
{
    // The recordset holds a handle of the connection's database.
    m_recordset.reset();
}

Error DataControl::refresh()
{
    if (!m_recordset)
        m_recordset = std::make_unique<Recordset>();
    m_recordset->close();
    // Same string on an open connection: only checked and reopened if lost; a changed string opens
    // afresh.
    const Error e = m_connection.isOpen() && m_connection.connectionString() == m_connectionString
        ? m_connection.reopenIfLost()
        : m_connection.open(m_connectionString);
    if (e) {
        // Emitted on failure too, so a grid rebinds to the closed recordset.
        emit recordsetReplaced();
        return e;
    }
    const Error opened = m_recordset->open(m_connection, m_recordSource, m_commandType);
    emit recordsetReplaced();
    return opened;
}

} // namespace ado
