#pragma once
// A throwaway PostgreSQL server: initdb and pg_ctl in a temporary folder, on
// a free loopback port, run as the unprivileged user "postgres" when the
// tests run as root; stopped and removed at the end. available() is false
// when no server binaries are installed.
//
// VX_SKIP_WITHOUT_PG(server) skips a test when no server could be started,
// and fails it instead where the run asks for PostgreSQL (VX_REQUIRE_POSTGRES
// set, as scripts/test.sh does), so that those tests never go unrun there.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#define VX_SKIP_WITHOUT_PG(ready)                                                                            \
    do {                                                                                                     \
        if (!(ready)) {                                                                                      \
            if (qEnvironmentVariableIsSet("VX_REQUIRE_POSTGRES"))                                            \
                FAIL() << "no PostgreSQL server, and VX_REQUIRE_POSTGRES is set";                            \
            GTEST_SKIP() << "no PostgreSQL server";                                                          \
        }                                                                                                    \
    } while (false)

class PgServer {
public:
    PgServer()
    {
        const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                         .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& v : versions)
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(v)))
                m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
        if (m_bin.isEmpty() || !m_dir.isValid())
            return;
        m_port = freePort();
        if (m_port <= 0)
            return;
        m_data = m_dir.path() + QStringLiteral("/data");
        if (geteuid() == 0) {
            m_runAs = QStringLiteral("postgres");
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()});
        }
        if (run(QStringLiteral("initdb"), {QStringLiteral("-D"), m_data, QStringLiteral("-A"), QStringLiteral("trust"),
                                           QStringLiteral("-U"), user(), QStringLiteral("-E"), QStringLiteral("UTF8")})
            != 0)
            return;
        start();
    }

    ~PgServer() { stop(); }

    // The server stopped and started again on its port, as a restart does.
    bool stop()
    {
        if (m_started)
            m_started = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-m"),
                                                       QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")})
                != 0;
        return !m_started;
    }
    bool start()
    {
        // Nothing of a throwaway server needs to survive a crash: no syncs.
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off "
                                             "-c full_page_writes=off -p %1 -k %2").arg(m_port).arg(m_dir.path());
        m_started = run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("-o"), options,
                                                    QStringLiteral("-l"), m_dir.path() + QStringLiteral("/log"),
                                                    QStringLiteral("-w"), QStringLiteral("start")})
            == 0;
        return m_started;
    }

    bool available() const { return m_started; }
    int port() const { return m_port; }
    QString user() const { return QStringLiteral("vx"); }

    // The recipe control's connection string for this server, natively or
    // through ODBC's PostgreSQL driver; `odbcExtra` goes into the driver's part.
    QString connectionString(bool viaOdbc, const QString& login = {}, const QString& odbcExtra = {}) const
    {
        const QString who = login.isEmpty() ? user() : login;
        return viaOdbc ? QStringLiteral("Provider=ODBC;Data Source=\"Driver=PostgreSQL Unicode;Server=127.0.0.1;"
                                        "Port=%1;Database=%2;UID=%3%4\"")
                             .arg(port())
                             .arg(database(), who, odbcExtra)
                       : QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;User ID=%2;Database=%3")
                             .arg(port())
                             .arg(who, database());
    }
    QString database() const { return QStringLiteral("postgres"); }

    // Logins of `role` must give its password from now on; others stay trusted.
    bool requirePassword(const QString& role)
    {
        QFile hba(m_data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::ReadOnly))
            return false;
        const QByteArray rest = hba.readAll();
        hba.close();
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        hba.write("host all " + role.toUtf8() + " 127.0.0.1/32 scram-sha-256\n" + rest);
        hba.close();
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_data, QStringLiteral("reload")}) == 0;
    }

private:
    static int freePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return -1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = -1;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0
            && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        close(fd);
        return port;
    }

    int run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (m_runAs.isEmpty())
            p.start(m_bin + tool, args);
        else
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), m_runAs, QStringLiteral("--"), m_bin + tool} + args);
        if (!p.waitForFinished(120000))
            return -1;
        if (p.exitCode() != 0)
            qWarning("pg: %s", p.readAll().constData());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    QString m_runAs;
    int m_port = 0;
    bool m_started = false;
};
