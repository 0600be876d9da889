// jov433-cli rr-import against the local test service: a county's frequencies and a trunked
// system's sites and talkgroups imported into a channel data file.
#include "../cli/cli_run.h"
#include "test_helpers.h"

#include "core/files/channel_file.h"
#include "core/memory/numbers.h"

#include <QTest>

using namespace jov;

// Runs the command-line import against a local RRTestService, writing into and reading back
// channel files in one temporary directory.
class TestRRImportCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importsCountyFrequencies();
    void importsTrunkedSystem();
    void refusalsAndErrors_data();
    void refusalsAndErrors();

private:
    QStringList common(const QString &output) const;
    Memory readOutput(const QString &path);

    RRTestService m_service;
    QTemporaryDir m_dir;
    QString m_passwordFile;
    QString m_input;
};

void TestRRImportCli::initTestCase()
{
    // The service must be running before any run_cli call, since every argument list points at its
    // endpoint.
    QVERIFY(m_service.start());
    m_passwordFile = m_dir.path() + QStringLiteral("/pw.txt");
    QFile f(m_passwordFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The password file ends with CRLF, and the import runs below succeed with it.
    f.write(m_service.password.toUtf8() + "\r\n");
    f.close();

    // The document imported into: channel 2 of bank 3 is taken, bank 1 has an old talkgroup 3.
    Memory mem;
    reset_for_new_table(mem);
    for (int b = 0; b < RealBankCount; ++b)
        mem.banks[size_t(b)].name = QStringLiteral("Bank: %1").arg(b + 1);
    mem.banks[2].channels[2][FieldFreq] = QStringLiteral("0155.5000");
    mem.banks[2].channels[2][FieldTag] = QStringLiteral("Mine");
    // Talkgroup slot 3 in bank 1 is preset, so the trunked test can show that slots past the
    // imported ones are kept.
    mem.banks[0].talkgroups[3][TgId] = QStringLiteral("777");
    m_input = m_dir.path() + QStringLiteral("/in.rsm");
    QString error;
    // Each test reads this input and writes its own output file, so the input stays unchanged
    // between tests.
    QVERIFY2(write_channel_file(mem, m_input, &error), qPrintable(error));
}

QStringList TestRRImportCli::common(const QString &output) const
{
    // Every run uses the test service's credentials, a cache inside the temp dir, this input, and
    // an output named after the test.
    return {QStringLiteral("rr-import"),
            QStringLiteral("--endpoint"),
            m_service.endpoint(),
            QStringLiteral("--allow-http"),
            QStringLiteral("--user"),
            m_service.user,
            QStringLiteral("--password-file"),
            m_passwordFile,
            QStringLiteral("--appkey"),
            m_service.appKey,
            QStringLiteral("--cache"),
            m_dir.path() + QStringLiteral("/cache"),
            QStringLiteral("--into"),
            m_input,
            QStringLiteral("-o"),
            m_dir.path() + u'/' + output};
}

// On a read error this only warns and returns what was read, so the comparisons that follow fail
// instead of the test stopping here.
Memory TestRRImportCli::readOutput(const QString &name)
{
    Memory mem;
    const ReadResult r = read_channel_file(m_dir.path() + u'/' + name, mem);
    if (!r.ok)
        qWarning() << r.message();
    return mem;
}

void TestRRImportCli::importsCountyFrequencies()
{
    // --bank is 1-based here, so "3" is banks[2]. The agency name from the reply becomes the bank
    // name.
    const jovtest::CliResult r = jovtest::run_cli(
        common(QStringLiteral("county.rsm")) +
        QStringList{"--county", "1", "--bank", "3", "--all", "--display-tags", "--name", "agency"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(u"Bank 3 (Alameda)"_qs), qPrintable(r.out));
    const Memory mem = readOutput(QStringLiteral("county.rsm"));
    const Bank &b = mem.banks[2];
    QCOMPARE(b.name, u"Alameda"_qs);
    QCOMPARE(b.channels[1][FieldFreq], u"851.0125"_qs);
    QCOMPARE(b.channels[1][FieldTag], u"SO_ N"_qs); // "," became ";", the table check "_"
    QCOMPARE(b.channels[1][FieldTone], u"1"_qs);
    QCOMPARE(b.channels[2][FieldTag], u"Mine"_qs);
    // The reply's empty entry takes channel 3 without a frequency; the next one goes to 4.
    QCOMPARE(b.channels[4][FieldFreq], u"453.2500"_qs);
    QCOMPARE(b.channels[4][FieldTag], u"TAC2"_qs);
    QCOMPARE(b.channels[4][FieldTone], u"67"_qs);
    // Other banks keep the names written in initTestCase.
    QCOMPARE(mem.banks[0].name, u"Bank: 1"_qs);
    // The service was browsed as the window does: login, the lookups, the county, its lists.
    QVERIFY(m_service.countOf(QStringLiteral("getUserData")) >= 1);
    QVERIFY(m_service.countOf(QStringLiteral("getMode")) >= 1);
    QVERIFY(m_service.countOf(QStringLiteral("getSubcatFreqs")) >= 2);
}

void TestRRImportCli::importsTrunkedSystem()
{
    // One EDACS site ticked by its key: its channels by LCN, the talkgroups of category 1.
    jovtest::CliResult r = jovtest::run_cli(common(QStringLiteral("edacs.rsm")) +
                   QStringList{"--system", "300", "--bank", "1", "--tick", "cc1s1,c2s1", "--name",
                               "custom:Fire, EDACS", "--display-tags", "--primary-cc"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(!r.out.contains(u"LCN warning"_qs), qPrintable(r.out));
    Memory mem = readOutput(QStringLiteral("edacs.rsm"));
    const Bank &b = mem.banks[0];
    QCOMPARE(b.name, u"Fire_ EDACS"_qs);
    QCOMPARE(b.trunkType, u"6"_qs);
    QCOMPARE(b.channels[4][FieldFreq], u"866.0375"_qs);
    QCOMPARE(b.channels[1][FieldFreq], u"866.2875"_qs);
    QCOMPARE(b.channels[2][FieldFreq], u"866.5375"_qs);
    QCOMPARE(num_value(b.channels[3][FieldFreq]), 0.0); // LCN 3 is the unticked site's
    QCOMPARE(b.channels[4][FieldTrunk], u"1"_qs);
    QCOMPARE(b.talkgroups[1][TgId], u"2049"_qs);
    QCOMPARE(b.talkgroups[1][TgTag], u"FD DISP"_qs);
    QCOMPARE(b.talkgroups[2][TgTag], u"Fireground_ Tac "_qs);
    // Only two talkgroups are imported into bank 1, so the preset 777 in slot 3 stays.
    QCOMPARE(b.talkgroups[3][TgId], u"777"_qs);

    // Every row: both sites, so the LCN warning is printed and the import still runs.
    r = jovtest::run_cli(common(QStringLiteral("edacs-all.rsm")) +
            QStringList{"--system", "300", "--bank", "1", "--all"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // The message title and text are printed to stdout joined by ": ".
    QVERIFY2(r.out.contains(u"Edacs/LTR LCN warning: Warning: You selected more than one site"_qs),
             qPrintable(r.out));
    mem = readOutput(QStringLiteral("edacs-all.rsm"));
    // With both sites imported, LCN 3 now gets the other site's frequency.
    QCOMPARE(mem.banks[0].channels[3][FieldFreq], u"867.0125"_qs);
    QCOMPARE(mem.banks[0].talkgroups[1][TgTag], u"Fire Dispatch & "_qs);
}

// Exit code 1 covers refusals, unknown keys and service faults. Exit code 2 covers invalid
// arguments.
void TestRRImportCli::refusalsAndErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("text"); // in stdout or stderr
    QTest::newRow("no site ticked")
        << QStringList{"--system", "300", "--bank", "1", "--tick", "c2s1"} << 1
        << "Please select at least one site.";
    QTest::newRow("unknown key") << QStringList{"--county", "1", "--bank", "1", "--tick", "cvfr-c9"}
                                 << 1 << "no row has the key cvfr-c9";
    QTest::newRow("service fault") << QStringList{"--county", "9003", "--bank", "1", "--all"} << 1
                                   << "FaultString: Invalid county";
    QTest::newRow("no bank") << QStringList{"--county", "1", "--all"} << 2 << "--bank";
    QTest::newRow("bank out of range")
        << QStringList{"--county", "1", "--bank", "11", "--all"} << 2 << "1..10";
    QTest::newRow("all and tick") << QStringList{"--county", "1",      "--bank", "1",
                                                 "--all",    "--tick", "cvfr-c1"}
                                  << 2 << "either --all or --tick";
    QTest::newRow("two targets") << QStringList{"--county", "1", "--system", "300",
                                                "--bank",   "1", "--all"}
                                 << 2 << "one of --county";
    QTest::newRow("bad name") << QStringList{"--county", "1",      "--bank", "1",
                                             "--all",    "--name", "other"}
                              << 2 << "custom:TEXT";
}

void TestRRImportCli::refusalsAndErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, text);
    // Naming the output after the data tag keeps the rows from sharing a file.
    const QString output = QStringLiteral("refused-%1.rsm").arg(QTest::currentDataTag());
    const jovtest::CliResult r = jovtest::run_cli(common(output) + args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2((r.out + r.err).contains(text), qPrintable(r.out + r.err));
    // No failing run may leave an output file behind.
    QVERIFY(!QFile::exists(m_dir.path() + u'/' + output));
}

QTEST_GUILESS_MAIN(TestRRImportCli)
#include "tst_rr_import_cli.moc"
