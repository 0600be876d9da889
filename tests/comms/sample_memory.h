#pragma once

// A memory image that uses every part of the link: all ten banks with channels, every trunk
// type, talkgroups in each type's form, and search ranges (one of them incomplete).

#include "core/document.h"
#include "core/memory/freq_rules.h"

#include <QString>

namespace jovtest {

inline jov::Document sample_document()
{
    using namespace jov;
    Document doc;
    doc.empty_all_cells();
    doc.set_default_bank_names();
    static const char *const freqs[] = {"146.52", "155.475", "453.00625", "851.0125", "118.0125",
                                        "162.55", "29.5",    "1296",      "462.5625", "0"};
    for (int b = 0; b < RealBankCount; ++b) {
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            Channel &ch = doc.channel(c, b);
            const int k = b * 7 + c;
            ch[FieldFreq] =
                c % 10 == 0 ? QStringLiteral("Empty") : QString::fromLatin1(freqs[k % 9]);
            ch[FieldTag] = QStringLiteral("B%1 C%2").arg(b + 1).arg(c);
            ch[FieldMode] = QStringLiteral("1");
            ch[FieldTone] = QString::number(k % 20);
            ch[FieldAttenuator] = QString::number(k % 2);
            ch[FieldDelay] = QString::number(k % 2);
            ch[FieldLockout] = QString::number((k / 2) % 2);
            ch[FieldTrunk] = QString::number((k / 3) % 2);
            ch[FieldPriority] = QString::number((k / 5) % 2);
            ch[FieldCarNo] = QStringLiteral("0");
            ch[FieldStep] = QStringLiteral("3");
        }
        Bank &bank = doc.bank(b);
        // Bank b has trunk type b (0..8); bank 10 is a second Type 1 fleet map.
        const int type = b < 9 ? b : 2;
        bank.trunkType = QString::number(type);
        bank.trunkSettings[TsStatusBit] = QString::number(b % 2);
        bank.trunkSettings[TsEndCode] = QString::number((b / 2) % 2);
        bank.trunkSettings[TsControlChannel] = QString::number(b % 5);
        bank.trunkSettings[TsEdacsIdFormat] = QStringLiteral("1");
        if (type == 2) {
            static const char *const blocks[] = {"4", "4", "12", "12", "0", "3", "11", ""};
            for (int i = 0; i < 8; ++i)
                bank.trunkParams[size_t(i)][0] = QString::fromLatin1(blocks[i]);
        }
        if (type == 5) {
            bank.trunkParams[0] = {QStringLiteral("0136.0000"), QStringLiteral("0150.5000"),
                                   QStringLiteral("")};
            bank.trunkParams[1] = {QStringLiteral("012.5"), QStringLiteral("025.0"),
                                   QStringLiteral("")};
            bank.trunkParams[2] = {QStringLiteral("380"), QStringLiteral("400"),
                                   QStringLiteral("")};
        }
        for (int e = 1; e <= TalkgroupsPerBank; ++e) {
            TalkgroupEntry &t = bank.talkgroups[size_t(e)];
            if (e % 4 == 0)
                continue; // free entries between the used ones
            QString id;
            switch (type) {
            case 1:
            case 3:
            case 4:
            case 5:
                id = QString::number(e * 613 % 65535);
                break;
            case 2:
                id = QStringLiteral("%1-%2").arg(100 + e).arg(e % 16, 2, 10, QLatin1Char('0'));
                break;
            case 6:
                id = e % 2 ? QStringLiteral("%1-%2")
                                 .arg(e % 16, 2, 10, QLatin1Char('0'))
                                 .arg(e % 16, 2, 10, QLatin1Char('0'))
                           : QString::number(e * 11);
                break;
            case 7:
                id = e % 2 ? QString::number(e)
                           : QStringLiteral("1%1%2")
                                 .arg(e % 20 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(e, 3, 10, QLatin1Char('0'));
                break;
            case 8:
                id = QString::number(e * 7);
                break;
            default:
                id = QString::number(e);
                break;
            }
            t[TgId] = id;
            t[TgTag] = QStringLiteral("TG %1").arg(e);
            t[TgLockout] = QString::number(e % 3 == 0);
            t[TgPriority] = QString::number(e % 5 == 0);
        }
    }
    doc.mem.searchRanges[0] = {QStringLiteral("144"), QStringLiteral("148")};
    doc.mem.searchRanges[1] = {QStringLiteral("118.0125"), QStringLiteral("136.9875")};
    doc.mem.searchRanges[2] = {QStringLiteral("0"), QStringLiteral("150")};
    doc.mem.searchRanges[3] = {QStringLiteral("1240"), QStringLiteral("1300")};
    doc.mem.searchRanges[9] = {QStringLiteral("406.1125"), QStringLiteral("512")};
    check_table(doc, CheckOptions{});
    return doc;
}

} // namespace jovtest
