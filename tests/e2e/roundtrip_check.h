#pragma once

// What a read gives back for a memory that was sent: the tables after the transformations the
// link documents (docs/scanner-link.md, "What comes back").

#include "core/document.h"

#include <QTest>

namespace jovtest {

// The number a decimal text stands for in ten-thousandths, cut after the fourth decimal as the
// scanner keeps it; an empty text and one that is no number ("Empty") are 0, no frequency. Worked
// out here on its own, not with the program's number rules, so that a fault in those cannot hide on
// both sides.
inline qint64 ten_thousandths(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString decimals =
        (dot < 0 ? QStringLiteral("0000") : t.mid(dot + 1) + QStringLiteral("0000")).left(4);
    for (const QString &digits : {whole, decimals})
        for (QChar c : digits)
            if (c < u'0' || c > u'9')
                return 0;
    return (whole.isEmpty() ? 0 : whole.toLongLong()) * 10000 + decimals.toLongLong();
}

// Small whole numbers (trunk types, parameters) as the tables hold them; blank is 0.
inline int whole_number(const QString &text)
{
    return text.trimmed().toInt();
}

inline bool same_number(const QString &a, const QString &b)
{
    return ten_thousandths(a) == ten_thousandths(b);
}

// `sent`: the memory as it stood after the send (the records' forms written back);
// `got`: the memory a read of every bank and kind produced.
inline void check_read_back(const jov::Memory &sent, const jov::Memory &got)
{
    using namespace jov;
    for (int b = 0; b < RealBankCount; ++b) {
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            const Channel &s = sent.banks[size_t(b)].channels[size_t(c)];
            const Channel &g = got.banks[size_t(b)].channels[size_t(c)];
            QVERIFY2(same_number(s[FieldFreq], g[FieldFreq]),
                     qPrintable(QStringLiteral("bank %1 ch %2: %3 vs %4")
                                    .arg(b)
                                    .arg(c)
                                    .arg(s[FieldFreq], g[FieldFreq])));
            QCOMPARE(g[FieldFreq].size(), 9);
            for (int f : {FieldDelay, FieldLockout, FieldTrunk, FieldPriority})
                QCOMPARE(g[f], s[f]);
            QCOMPARE(g[FieldTag], QString());
            QCOMPARE(g[FieldMode], QString());
            QCOMPARE(g[FieldTone], QString());
            QCOMPARE(g[FieldAttenuator], QStringLiteral("0"));
        }
        const Bank &s = sent.banks[size_t(b)];
        const Bank &g = got.banks[size_t(b)];
        const int sentType = whole_number(s.trunkType);
        const int type = sentType == 3 ? 1 : sentType; // type 3 travels as Type 2 (HM2)
        QCOMPARE(g.trunkType, QString::number(type));
        const bool motorola = type >= 1 && type <= 5;
        QCOMPARE(g.trunkSettings[TsStatusBit],
                 motorola ? s.trunkSettings[TsStatusBit] : QStringLiteral("0"));
        QCOMPARE(g.trunkSettings[TsEndCode],
                 motorola ? s.trunkSettings[TsEndCode] : QStringLiteral("0"));
        QCOMPARE(g.trunkSettings[TsControlChannel],
                 type == 1 || type == 2 ? s.trunkSettings[TsControlChannel] : QStringLiteral("0"));
        QCOMPARE(g.trunkSettings[TsEdacsIdFormat],
                 type == 6 ? s.trunkSettings[TsEdacsIdFormat] : QStringLiteral("0"));
        for (int i = 0; i < 8; ++i) {
            if (type == 2)
                QCOMPARE(whole_number(g.trunkParams[size_t(i)][0]),
                         whole_number(s.trunkParams[size_t(i)][0]));
            else if (type != 5 || i > 2)
                QCOMPARE(g.trunkParams[size_t(i)][0], QString());
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (type == 5)
                    QVERIFY(same_number(g.trunkParams[size_t(i)][size_t(j)],
                                        s.trunkParams[size_t(i)][size_t(j)]));
                else if (type != 2 || j > 0)
                    QCOMPARE(g.trunkParams[size_t(i)][size_t(j)], QString());
            }
        for (int e = 1; e <= TalkgroupsPerBank; ++e) {
            const TalkgroupEntry &st = s.talkgroups[size_t(e)];
            const TalkgroupEntry &gt = g.talkgroups[size_t(e)];
            const QString where = QStringLiteral("bank %1 entry %2 type %3: sent '%4' got '%5'")
                                      .arg(b)
                                      .arg(e)
                                      .arg(type)
                                      .arg(st[TgId], gt[TgId]);
            if (type == 0) {
                QVERIFY2(gt[TgId].isEmpty() && gt[TgTag].isEmpty(), qPrintable(where));
            } else if (st[TgId].isEmpty()) {
                // A free entry comes back as six zeros, which only an EDACS SCT bank keeps.
                QCOMPARE(gt[TgId], type == 8 ? QStringLiteral("000000") : QString());
            } else if (type == 2 || type == 7 || (type == 6 && st[TgId].contains(u'-'))) {
                QVERIFY2(gt[TgId] == st[TgId], qPrintable(where));
                QCOMPARE(gt[TgTag], gt[TgId]);
            } else {
                QVERIFY2(same_number(gt[TgId], st[TgId]), qPrintable(where));
                QCOMPARE(gt[TgTag].size(), 6);
                QVERIFY(same_number(gt[TgTag], st[TgId]));
            }
            QCOMPARE(gt[TgLockout], st[TgLockout] == QLatin1String("1") && !gt[TgId].isEmpty()
                                        ? QStringLiteral("1")
                                        : QString());
            QCOMPARE(gt[TgPriority], QString());
        }
    }
    for (int r = 0; r < SearchRangeCount; ++r) {
        const SearchRange &s = sent.searchRanges[size_t(r)];
        const SearchRange &g = got.searchRanges[size_t(r)];
        // A range travels when both its ends are above zero.
        const bool sentRange = ten_thousandths(s[0]) > 0 && ten_thousandths(s[1]) > 0;
        for (int f = 0; f < 2; ++f) {
            QCOMPARE(g[f].size(), 9);
            QVERIFY2(sentRange ? same_number(g[f], s[f]) : ten_thousandths(g[f]) == 0,
                     qPrintable(QStringLiteral("range %1: %2 / %3").arg(r + 1).arg(s[f], g[f])));
        }
    }
}

} // namespace jovtest
