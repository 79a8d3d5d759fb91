// SPDX-FileCopyrightText: The Serimonde developers
// SPDX-License-Identifier: MIT

#include "RemoteAddress.h"
#include "support/Cases.h"

/// Addresses in the place of devices.
class tst_remoteaddress : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void AnAddressIsUnderstood_data()
    {
        using Kind = RemoteAddress::Kind;
        const Cases<QString, RemoteAddress, QString> row("text", "address", "again");
        const Kind server = Kind::SerialServer;
        row("a server", "rfc2217://bench.lab:4001", {server, false, "bench.lab", 4001},
            "rfc2217://bench.lab:4001");
        row("bytes alone, in other letters", " TCP://Bench-2:1/ ",
            {Kind::Bytes, false, "bench-2", 1}, "tcp://bench-2:1");
        row("IPv6, listening", "rfc2217s://[FE80::1%eth0]:65535?listen",
            {server, true, "fe80::1%eth0", 65535, true}, "rfc2217s://[fe80::1%eth0]:65535?listen");
        row("files", "tls://10.0.0.1:99?key=k%26%20&authority=/a/b=c&certificate=c%3F&listen",
            {Kind::Bytes, true, "10.0.0.1", 99, true, "/a/b=c", "c?", "k& "},
            "tls://10.0.0.1:99?listen&authority=/a/b%3Dc&certificate=c%3F&key=k%26%20");
    }
    void AnAddressIsUnderstood()
    {
        QFETCH(QString, text);
        QVERIFY(IsRemoteAddress(text));
        const ParsedAddress parsed = ParseRemoteAddress(text);
        QVERIFY2(!parsed.state.Failed(), qPrintable(parsed.state.Cause()));
        QTEST(parsed.address, "address");
        QTEST(RemoteAddressText(parsed.address), "again");
        QCOMPARE(ParseRemoteAddress(RemoteAddressText(parsed.address)).address, parsed.address);
    }

    void AnAddressIsRefused_data()
    {
        const Cases<QString, QString> row("text", "wrong");
        row("of another kind", "telnet://bench:1", "it begins with none of");
        row("no port", "tcp://bench", "a port number must stand behind the host");
        row("an empty port", "tcp://bench:", "a port number must stand behind the host");
        row("port 0", "tcp://bench:0", "\"0\" is no port number");
        row("a port too high", "tcp://bench:65536", "\"65536\" is no port number");
        row("a port with a sign", "tcp://bench:+1", "\"+1\" is no port number");
        row("no host", "tcp://:1", "\"\" is no name of a machine");
        row("a blank in it", "tcp://a b:1", "\"a b\" is no name of a machine");
        row("an option", "tcp://-bench:1", "\"-bench\" is no name of a machine");
        row("a path", "tcp://bench:1/x", "\"1/x\" is no port number");
        row("a user", "tcp://me:word@bench:1", "a user or a password must not stand in it");
        row("IPv6 bare", "tcp://::1:4001", "stands in brackets");
        row("an open bracket", "tcp://[::1:4001", "has no end");
        row("behind a bracket", "tcp://[::1]x:1", "\"x:1\" stands behind the host");
        row("an unknown word", "tcp://bench:1?lisen", "\"lisen\" is not known");
        row("nothing", "tcp://bench:1?", "\"\" is not known");
        row("no file", "tls://bench:1?authority=", "\"authority\" names no file");
        row("files without TLS", "tcp://bench:1?authority=x", "are of use over TLS alone");
        row("half a pair", "tls://bench:1?certificate=x", "go together");
    }
    void AnAddressIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrong);
        QVERIFY(IsRemoteAddress(text));
        const QString cause = ParseRemoteAddress(text).state.Cause();
        QVERIFY2(cause.startsWith("The address " + text + " is wrong: ") && cause.contains(wrong),
                 qPrintable(cause));
    }

    void DevicesAreNoAddresses()
    {
        for (const char *name : {"", "/dev/ttyS0", "COM1", "://x", "/dev/a://b"})
            QVERIFY2(!IsRemoteAddress(QString(name)), name);
    }
};

QTEST_GUILESS_MAIN(tst_remoteaddress)
#include "tst_remoteaddress.moc"
