#pragma once
// A local SMTP server for the tests and the mail benchmark: Python's aiosmtpd on 127.0.0.1, on
// a free port, started and stopped by the test itself. It saves each message it accepts (the
// raw bytes and what a standard mail parser reads back from them), refuses one given recipient
// with 550, can offer STARTTLS with a certificate of its own (made here with openssl), can ask
// for a user and password, and can hold the message in flight until the test releases it.
//
// Nothing leaves 127.0.0.1.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace qv::test {

struct ReceivedMail {
    QString envelopeFrom;
    QStringList envelopeTo;
    QString from;           // the From header as a mail reader decodes it
    QString to;
    QString subject;
    QString body;           // the text body as a mail reader decodes it
    QString ehlo;           // the name announced in EHLO
    bool tls = false;       // sent after STARTTLS
    QString user;           // the user signed in, empty when none
    QByteArray raw;         // the message as received
};

struct SmtpServerOptions {
    QString refuse;         // this recipient gets "550 5.1.1 Mailbox unavailable"
    bool tls = false;       // offer STARTTLS
    QString user;           // ask for this user and password before accepting mail
    QString password;
    bool collect = true;    // parse and save each message (the benchmark turns it off)
};

class LocalSmtpServer {
public:
    explicit LocalSmtpServer(const SmtpServerOptions& options = {}) : m_options(options) {}
    ~LocalSmtpServer() { stop(); }

    // Starts the server; false with the reason in error().
    bool start()
    {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString python = pythonWithAiosmtpd();
        if (python.isEmpty())
            return fail(QStringLiteral("no python3 with aiosmtpd (Debian python3-aiosmtpd)"));
        QDir(m_dir.path()).mkpath(QStringLiteral("mail"));
        release();
        QJsonObject config{{QStringLiteral("out"), m_dir.filePath(QStringLiteral("mail"))},
                           {QStringLiteral("refuse"), m_options.refuse},
                           {QStringLiteral("user"), m_options.user},
                           {QStringLiteral("password"), m_options.password},
                           {QStringLiteral("gate"), gateFile()},
                           {QStringLiteral("collect"), m_options.collect}};
        if (m_options.tls) {
            if (!makeCertificate())
                return false;
            config.insert(QStringLiteral("cert"), certificate());
            config.insert(QStringLiteral("key"), m_dir.filePath(QStringLiteral("key.pem")));
        }
        if (!writeFile(QStringLiteral("config.json"), QJsonDocument(config).toJson())
            || !writeFile(QStringLiteral("smtpserver.py"), script()))
            return fail(QStringLiteral("cannot write the server's files"));
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(python, {m_dir.filePath(QStringLiteral("smtpserver.py")), m_dir.filePath(QStringLiteral("config.json"))});
        if (!m_process.waitForStarted(10000))
            return fail(QStringLiteral("python did not start"));
        QByteArray out;
        while (!out.contains('\n')) {
            if (!m_process.waitForReadyRead(20000))
                return fail(QStringLiteral("the server did not say its port: ") + QString::fromUtf8(m_process.readAllStandardError()));
            out += m_process.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        if (!line.startsWith("PORT "))
            return fail(QString::fromUtf8(line));
        m_port = line.mid(5).toInt();
        return m_port > 0;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    int port() const { return m_port; }
    QString error() const { return m_error; }
    // The server's certificate, for the client to trust.
    QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    // While held, the server keeps each message's data unanswered until release().
    void hold() { QFile::remove(gateFile()); }
    void release() { QFile f(gateFile()); f.open(QIODevice::WriteOnly); }
    // Whether a message has reached the held gate (its data is in the server's hands).
    bool holding() const { return QFile::exists(gateFile() + QStringLiteral(".waiting")); }

    // The messages accepted so far, in the order they came.
    std::vector<ReceivedMail> received() const
    {
        std::vector<ReceivedMail> out;
        QDir dir(m_dir.filePath(QStringLiteral("mail")));
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            ReceivedMail m;
            m.envelopeFrom = o.value(QStringLiteral("mail_from")).toString();
            for (const QJsonValue& v : o.value(QStringLiteral("rcpt_tos")).toArray())
                m.envelopeTo << v.toString();
            m.from = o.value(QStringLiteral("from")).toString();
            m.to = o.value(QStringLiteral("to")).toString();
            m.subject = o.value(QStringLiteral("subject")).toString();
            m.body = o.value(QStringLiteral("body")).toString();
            m.ehlo = o.value(QStringLiteral("ehlo")).toString();
            m.tls = o.value(QStringLiteral("tls")).toBool();
            m.user = o.value(QStringLiteral("user")).toString();
            QFile raw(dir.filePath(name.left(name.size() - 5) + QStringLiteral(".eml")));
            if (raw.open(QIODevice::ReadOnly))
                m.raw = raw.readAll();
            out.push_back(std::move(m));
        }
        return out;
    }
    // How many messages were accepted (also when not collected).
    int count() const
    {
        return int(QDir(m_dir.filePath(QStringLiteral("mail"))).entryList({QStringLiteral("*.n")}, QDir::Files).size());
    }

private:
    bool fail(const QString& why)
    {
        m_error = why;
        return false;
    }
    QString gateFile() const { return m_dir.filePath(QStringLiteral("gate")); }
    bool writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    static QString pythonWithAiosmtpd()
    {
        // Debian's package lives beside the system's python, which another python on PATH may hide.
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty())
            candidates << onPath;
        for (const QString& p : candidates) {
            QProcess probe;
            probe.start(p, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
            if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return p;
        }
        return {};
    }

    bool makeCertificate()
    {
        QProcess openssl;
        openssl.setWorkingDirectory(m_dir.path());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), QStringLiteral("key.pem"), QStringLiteral("-out"),
                       QStringLiteral("cert.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return fail(QStringLiteral("openssl: ") + QString::fromUtf8(openssl.readAllStandardError()));
        return true;
    }

    static QByteArray script()
    {
        return R"PY(
import asyncio, email, json, os, ssl, sys
from email import policy
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

with open(sys.argv[1]) as f:
    cfg = json.load(f)
out = cfg["out"]
count = 0

class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if cfg["refuse"] and address.lower() == cfg["refuse"].lower():
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        global count
        if not os.path.exists(cfg["gate"]):
            open(cfg["gate"] + ".waiting", "w").close()
        while not os.path.exists(cfg["gate"]):
            await asyncio.sleep(0.02)
        count += 1
        base = os.path.join(out, "%05d" % count)
        if cfg["collect"]:
            raw = envelope.original_content or envelope.content
            msg = email.message_from_bytes(raw, policy=policy.default)
            body = msg.get_body(preferencelist=("plain",))
            info = {
                "mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "from": str(msg["from"] or ""), "to": str(msg["to"] or ""),
                "subject": str(msg["subject"] or ""),
                "body": body.get_content() if body is not None else "",
                "ehlo": session.host_name or "", "tls": session.ssl is not None,
                "user": (session.auth_data or "") if session.authenticated else "",
            }
            with open(base + ".eml", "wb") as f:
                f.write(raw)
            with open(base + ".tmp", "w") as f:
                json.dump(info, f)
            os.replace(base + ".tmp", base + ".json")
        open(base + ".n", "w").close()
        return "250 Message accepted for delivery"

def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == cfg["user"] \
            and auth_data.password.decode() == cfg["password"]:
        return AuthResult(success=True, auth_data=cfg["user"])
    return AuthResult(success=False, handled=False)

async def main():
    ctx = None
    if cfg.get("cert"):
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cfg["cert"], cfg["key"])
    handler = Handler()
    auth = bool(cfg["user"])
    def factory():
        return SMTP(handler, hostname="localhost", tls_context=ctx, require_starttls=False,
                    auth_required=auth, auth_require_tls=ctx is not None,
                    authenticator=authenticator if auth else None)
    server = await asyncio.get_running_loop().create_server(factory, host="127.0.0.1", port=0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()

asyncio.run(main())
)PY";
    }

    SmtpServerOptions m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace qv::test
