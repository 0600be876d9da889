/*
 * Turns fetched service records into selection trees and flat row tables that share node keys,
 * then writes the ticked rows into one bank of the memory. The tree builders append rows to
 * ImportTables while giving each node a key such as "cc1s2d3". tick_rows or tick_rows_below set
 * the ticked flags by those keys. ImportSelection then writes either conventional frequencies into
 * free channels or a trunked system's site frequencies, talkgroups and trunk settings.
 * set_system_details must fill SystemDetails first, since the trunk type, band plan and LCN
 * placement read its names and band label.
 */
#include "webimport/rr_import.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"

namespace jov {

namespace {

QString upper(const QString &s)
{
    return s.toUpper();
}

// Descriptions and alpha tags go into comma-separated data: "," -> ";", '"' -> "'".
QString table_text(QString s)
{
    s.replace(u',', u';');
    s.replace(u'"', u'\'');
    return s;
}

QString talkgroup_table_text(QString s)
{
    // Tabs and line breaks are dropped first, then the comma and quote replacement shared with the
    // other table texts applies.
    s.remove(u'\t');
    s.remove(u'\n');
    s.remove(u'\r');
    return table_text(s);
}

QString centred(const QString &s, int width)
{
    // Text at or beyond the width comes back uncut; for an odd gap the extra space goes right:
    // "AB" at width 5 gets one space left and two right.
    if (s.size() >= width)
        return s;
    const qsizetype left = (width - s.size()) / 2;
    return QString(left, u' ') + s + QString(width - s.size() - left, u' ');
}

bool is_edacs_or_ltr(const SystemDetails &s)
{
    // Compared upper-cased, so the capitalization the service uses for the type name does not
    // matter.
    const QString t = upper(s.typeName);
    return t == u"EDACS" || t == u"LTR";
}

bool all_digits(const QString &s)
{
    // An empty string passes, since the loop never runs.
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool channel_empty(const Bank &bank, int ch)
{
    // A channel counts as free when its frequency field has numeric value 0; callers pass 1-based
    // channel numbers no higher than ChannelsPerBank.
    return num_value(bank.channels[size_t(ch)][FieldFreq]) == 0;
}

// A key and the keys below it: "cc1s2" covers "cc1s2d1", not "cc1s21"; "c2s1" also covers the
// talkgroups "tgr-c2s1d..".
bool key_covers(const QString &key, const QString &rowKey)
{
    // The key is tried bare and with the "tgr-" prefix. rowKey.at(k.size()) is in range because
    // startsWith held and equality did not, so rowKey is strictly longer than k.
    for (const QString &k : {key, QStringLiteral("tgr-") + key}) {
        if (rowKey == k)
            return true;
        if (rowKey.startsWith(k) && !rowKey.at(k.size()).isDigit())
            return true;
    }
    return false;
}

template <class F> void each_row(ImportTables &t, F f)
{
    // Always the same table order, the order keys() reports; the callback gets each row's key and
    // a reference to its ticked flag, so it can change the flag.
    for (auto &r : t.siteFreqs)
        f(r.key, r.ticked);
    for (auto &r : t.sites)
        f(r.key, r.ticked);
    for (auto &r : t.talkgroups)
        f(r.key, r.ticked);
    for (auto &r : t.categories)
        f(r.key, r.ticked);
    for (auto &r : t.freqs)
        f(r.key, r.ticked);
}

// Name of number n in a fetched list: the entry carrying that number, else entry n - 1 (the
// first when n is beyond the list); n <= 0 keeps the previous name.
template <class List, class Id, class Name>
void pick_name(QString &target, int n, const List &list, Id id, Name name)
{
    // Example: with entries carrying numbers 1, 2 and 5, n = 3 matches no entry and takes index 2
    // (the entry for 5); n = 7 with three entries takes the first entry.
    if (n <= 0 || list.isEmpty())
        return;
    for (const auto &e : list) {
        if (id(e) == n) {
            target = name(e);
            return;
        }
    }
    target = n > list.size() ? name(list.first()) : name(list.at(n - 1));
}

// The size number is the block's position in the code list: "2" gives "0" and "C" gives "3"; any
// text not in the list, an empty block included, gives an empty string.
QString fleetmap_size(const QString &block)
{
    static const QStringList codes = {u"2"_qs, u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs,
                                      u"E"_qs, u"F"_qs, u"G"_qs, u"H"_qs, u"I"_qs,
                                      u"J"_qs, u"K"_qs, u"M"_qs, u"O"_qs, u"Q"_qs};
    const qsizetype i = codes.indexOf(block);
    return i < 0 ? QString() : QString::number(i);
}

void write_trunk_channel(Channel &ch, const QString &freq)
{
    // Only the fields set here change; the tag is cleared and every other field keeps what the
    // channel held.
    ch[FieldFreq] = freq;
    ch[FieldTag] = QString();
    ch[FieldMode] = QStringLiteral("1");
    ch[FieldStep] = QStringLiteral("7");
    ch[FieldDelay] = QStringLiteral("1");
    ch[FieldTrunk] = QStringLiteral("1");
}

} // namespace

QString BuildTag(const QString &description, const QString &alphaTag, const TagOptions &options,
                 TagKind kind)
{
    QString descr = description;
    // Only long descriptions lose their spaces; short ones are never touched.
    if (kind == TagKind::Conventional && options.removeSpaces && descr.size() > ImportTagLength)
        descr.remove(u' ');
    // The alpha tag wins only when display tags are on and it is not empty; otherwise the
    // description, possibly stripped of spaces, is used. The cut to ImportTagLength comes before
    // cleaning and upper-casing.
    QString tag = options.displayTags && !alphaTag.isEmpty() ? alphaTag : descr;
    tag = tag.left(ImportTagLength);
    if (kind == TagKind::Talkgroup)
        tag = clean_tag(tag);
    if (options.upperCase)
        tag = tag.toUpper();
    return tag;
}

QString unescape_talkgroup_text(const QString &text)
{
    QString s = text;
    // "&amp;" is replaced first, so "&amp;quot;" becomes "&quot;" and is then removed as well.
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    s.remove(QStringLiteral("&quot;"));
    s.replace(u'"', u'\'');
    return s;
}

QString import_tone_code(const QString &toneText)
{
    // Later tests override earlier ones, so a text holding both " PL" and " DPL" counts as DCS,
    // and any text holding " NAC" counts as P25.
    enum Kind { None, Search, Ctcss, Dcs, P25 } kind = None;
    if (toneText.contains(QStringLiteral("CSQ")))
        kind = Search;
    if (toneText.contains(QStringLiteral(" PL")))
        kind = Ctcss;
    if (toneText.contains(QStringLiteral(" DPL")))
        kind = Dcs;
    if (toneText.contains(QStringLiteral(" NAC")))
        kind = P25;
    QString t;
    // Keeps code points 46 to 57 ('.', '/' and the digits) and any above 128: "67.0 PL" becomes
    // "67.0".
    for (QChar c : toneText) {
        const char16_t u = c.unicode();
        if ((u >= 46 && u <= 57) || u > 128)
            t += c;
    }
    // A P25 NAC never maps to a channel tone code, whatever its number.
    if (num_value(t) == 0 || kind == P25)
        return QString();
    // The service writes DCS codes below 100 without their leading zero ("23 DPL").
    if (kind == Dcs && t.size() < 3 && t.size() > 0 && t.at(0).isDigit())
        t = QString(3 - t.size(), u'0') + t;
    // CTCSS tones take their list position plus one; DCS codes start at 51, so the first DCS entry
    // is "51". Text found in neither list gives no code.
    const qsizetype ct = ctcss_tones().indexOf(t);
    if (ct >= 0)
        return QString::number(ct + 1);
    const qsizetype dcs = dcs_codes().indexOf(t);
    if (dcs >= 0)
        return QString::number(51 + dcs);
    return QString();
}

QString import_freq_text(double mhz)
{
    // Rounded to the Hz: a reply's number need not be exact in binary ("851.0125" may arrive as
    // 851.01249999...), and the frequency rules cut rather than round.
    QString t = QString::number(mhz, 'f', 6);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t;
}

QStringList ImportTables::keys() const
{
    QStringList k;
    // each_row hands out writable ticked flags and so needs a non-const table; this callback only
    // reads keys.
    ImportTables &self = const_cast<ImportTables &>(*this);
    each_row(self, [&](const QString &key, bool &) { k << key; });
    return k;
}

void tick_rows(ImportTables &tables, const QSet<QString> &keys)
{
    each_row(tables, [&](const QString &key, bool &ticked) { ticked = keys.contains(key); });
}

QStringList tick_rows_below(ImportTables &tables, const QStringList &keys)
{
    QStringList unmatched;
    // Every row is unticked first, so rows covered by none of the keys end unticked.
    each_row(tables, [](const QString &, bool &ticked) { ticked = false; });
    for (const QString &k : keys) {
        bool any = false;
        // A key counts as matched when it covers any row, even a row an earlier key already
        // ticked.
        each_row(tables, [&](const QString &rowKey, bool &ticked) {
            if (key_covers(k, rowKey)) {
                ticked = true;
                any = true;
            }
        });
        if (!any)
            unmatched << k;
    }
    return unmatched;
}

void set_system_details(SystemDetails &d, const RRTrsDetails &r, const QList<RRSystemType> &types,
                        const QList<RRSystemFlavor> &flavors, const QList<RRSystemVoice> &voices)
{
    // An empty lookup list also leaves the previous name, since pick_name returns before searching
    // it.
    pick_name(
        d.typeName, r.sType, types, [](const RRSystemType &e) { return int(e.sType); },
        [](const RRSystemType &e) { return e.sTypeDescr; });
    pick_name(
        d.flavorName, r.sFlavor, flavors, [](const RRSystemFlavor &e) { return int(e.sFlavor); },
        [](const RRSystemFlavor &e) { return e.sFlavorDescr; });
    pick_name(
        d.voiceName, r.sVoice, voices, [](const RRSystemVoice &e) { return int(e.sVoice); },
        [](const RRSystemVoice &e) { return e.sVoiceDescr; });
    if (r.hasFleetmap) {
        QStringList blocks;
        // All eight blocks are handled: an empty block shows as a single space in the joined text
        // and gets an empty size.
        for (size_t i = 0; i < 8; ++i) {
            blocks << (r.fleetmap[i].isEmpty() ? QStringLiteral(" ") : r.fleetmap[i]);
            d.fleetmapSizes[i] = fleetmap_size(r.fleetmap[i]);
        }
        d.fleetmapText = blocks.join(u'-');
    } else {
        // Without a fleetmap a fixed run of dashes stands in, and every size is emptied.
        d.fleetmapText = QStringLiteral(" - - - - - - - - ");
        d.fleetmapSizes = {};
    }
    d.lastUpdate = r.lastUpdated;
    // QList::value gives a default-constructed RRSysId when the reply lists no system ids, so
    // sysid, ct and wacn take that default's values.
    const RRSysId first = r.sysid.value(0);
    d.sysid = first.sysid;
    d.ct = first.ct;
    d.wacn = first.wacn;
    d.lat = r.lat;
    d.lon = r.lon;
    d.bandplan.clear();
    // At most three rows are kept, one for each column of trunk parameters import_trunk fills.
    for (const RRBandPlan &b : r.bandplan) {
        if (d.bandplan.size() == 3)
            break;
        d.bandplan << BandPlanRow{b.base, b.offset, b.spacing};
    }
    d.bandLabel.clear();
    if (!d.bandplan.isEmpty()) {
        // The first row's base alone picks the band: from 136 up to below 200 gives "VHF", 200 or
        // more gives "UHF" (a base of 851.00625 is "UHF"), and below 136 leaves the label empty.
        const double base = num_value(d.bandplan.first().base);
        if (base >= 136)
            d.bandLabel = QStringLiteral("VHF");
        if (base >= 200)
            d.bandLabel = QStringLiteral("UHF");
    }
}

ImportNode build_site_tree(const QList<RRSite> &sites, ImportTables &tables)
{
    // Keys are 1-based positions: site s + 1 is "cc1s<s+1>" and its frequency f + 1 is
    // "cc1s<s+1>d<f+1>", the form key_covers and tick_rows_below expect.
    ImportNode root{
        QStringLiteral("cc1"), QStringLiteral("Sites: ") + QString::number(sites.size()), {}};
    for (qsizetype s = 0; s < sites.size(); ++s) {
        const RRSite &site = sites[s];
        const QString siteKey = QStringLiteral("cc1s") + QString::number(s + 1);
        const QString descr = table_text(site.siteDescr);
        ImportNode node{siteKey,
                        site.siteDescr + QStringLiteral("  Channels: ") +
                            zero_padded(int(site.siteFreqs.size()), 2) + QStringLiteral("  ") +
                            site.siteNotes,
                        {}};
        // Row numbers continue from the rows already in the table, while siteIndex keeps the
        // 0-based position in this reply.
        tables.sites << SiteRow{int(tables.sites.size() + 1), descr, int(s), siteKey, false};
        for (qsizetype f = 0; f < site.siteFreqs.size(); ++f) {
            const RRSiteFreq &sf = site.siteFreqs[f];
            const QString freq = import_freq_text(sf.freq);
            const QString key = siteKey + u'd' + QString::number(f + 1);
            node.children << ImportNode{key,
                                        QStringLiteral("Frequency: ") + freq.leftJustified(11) +
                                            QStringLiteral("  LCN: ") + QString::number(sf.lcn) +
                                            QStringLiteral("   / ") + sf.use,
                                        {}};
            tables.siteFreqs << SiteFreqRow{int(tables.siteFreqs.size() + 1),
                                            descr,
                                            freq,
                                            QString::number(sf.lcn),
                                            sf.use,
                                            key,
                                            QString::number(site.siteFreqs.size()) + u'/' +
                                                QString::number(s),
                                            false};
        }
        root.children << node;
    }
    return root;
}

ImportNode build_talkgroup_tree(const QList<RRTalkgroupCat> &cats, ImportTables &tables)
{
    // The root text is set after the loop because the total of kept talkgroups is known only then.
    ImportNode root{QStringLiteral("c2"), QString(), {}};
    int total = 0;
    for (qsizetype c = 0; c < cats.size(); ++c) {
        const RRTalkgroupCat &cat = cats[c];
        const QString catKey = QStringLiteral("c2s") + QString::number(c + 1);
        ImportNode node{catKey, cat.tgCname, {}};
        tables.categories << CategoryRow{cat.tgCname, catKey, false};
        int n = 0;
        for (const RRTalkgroup &tg : cat.talkgroups) {
            // The service may answer with talkgroups of other categories; they are not this one's.
            if (tg.tgCid != cat.tgCid)
                continue;
            // n counts only the kept talkgroups, so keys have no gaps: the third matching
            // talkgroup is "d3" wherever it stood in the reply.
            ++n;
            const QString key = QStringLiteral("tgr-") + catKey + u'd' + QString::number(n);
            const QString dec = QString::number(tg.tgDec);
            node.children << ImportNode{key,
                                        QStringLiteral("ID: ") + dec.leftJustified(5) +
                                            QStringLiteral("  [") + centred(tg.tgAlpha, 12) +
                                            QStringLiteral("]  ") + tg.tgDescr,
                                        {}};
            tables.talkgroups << TalkgroupRow{int(tables.talkgroups.size() + 1),
                                              dec,
                                              talkgroup_table_text(tg.tgDescr),
                                              talkgroup_table_text(tg.tgAlpha),
                                              cat.tgCname,
                                              QString(),
                                              key,
                                              false};
        }
        // A category that kept no talkgroups shows just its name.
        if (n > 0)
            node.text += QStringLiteral(" /") + QString::number(n);
        total += n;
        root.children << node;
    }
    root.text = QStringLiteral("TalkGroups: ") + QString::number(total);
    return root;
}

ImportNode build_frequency_tree(const QList<RRCategory> &cats, const QList<RRMode> &modes,
                                ImportTables &tables)
{
    ImportNode root;
    for (qsizetype c = 0; c < cats.size(); ++c) {
        const RRCategory &cat = cats[c];
        const QString catKey = QStringLiteral("cvfr-c") + QString::number(c + 1);
        ImportNode catNode{catKey, cat.cName, {}};
        for (qsizetype s = 0; s < cat.subcats.size(); ++s) {
            const RRSubcategory &sub = cat.subcats[s];
            const QString subKey = catKey + u's' + QString::number(s + 1);
            const qsizetype count = sub.freqs.size();
            ImportNode subNode{
                subKey,
                sub.scName + QStringLiteral(" / ") + QString::number(count) +
                    (count == 1 ? QStringLiteral(" Frequency") : QStringLiteral(" Frequencies")),
                {}};
            for (qsizetype f = 0; f < sub.freqs.size(); ++f) {
                const RRFrequency &fr = sub.freqs[f];
                const QString freq = import_freq_text(fr.out);
                QString modeName;
                pick_name(
                    modeName, int_value(fr.mode), modes,
                    [](const RRMode &e) { return int(e.mode); },
                    [](const RRMode &e) { return e.modeName; });
                // An empty mode name means the mode number was 0 or less; the first listed mode is
                // shown instead.
                if (modeName.isEmpty() && !modes.isEmpty())
                    modeName = modes.first().modeName;
                // "NA" and "CSQ" are right-aligned in their eight-character field and real tones
                // left-aligned; the padded text is also what the row stores and import_tone_code
                // later reads.
                const bool right = fr.tone == u"NA" || fr.tone == u"CSQ";
                const QString tone = right ? fr.tone.rightJustified(8) : fr.tone.leftJustified(8);
                const QString key = subKey + u'd' + QString::number(f + 1);
                subNode.children << ImportNode{
                    key,
                    freq.leftJustified(11) + QStringLiteral("  ") + modeName.rightJustified(4) +
                        QStringLiteral("  CT: ") + tone + QStringLiteral("  [") + fr.alpha +
                        QStringLiteral("]  / ") + fr.descr,
                    {}};
                tables.freqs << FrequencyRow{freq,
                                             table_text(fr.descr),
                                             table_text(fr.alpha),
                                             tone,
                                             sub.scName + u'/' + cat.cName,
                                             QString(),
                                             sub.scName,
                                             key,
                                             false};
            }
            catNode.children << subNode;
        }
        root.children << catNode;
    }
    return root;
}

QString import_trunk_type(const SystemDetails &s)
{
    const QString type = upper(s.typeName);
    const QString flavor = upper(s.flavorName);
    // The tests run in order and each may overwrite the previous one, so the band label has the
    // last word: a VHF system gives "5" whatever its type. Example: EDACS with flavor "NARROWBAND"
    // and no band label goes from "1" to "6" to "7".
    QString t = QStringLiteral("1");
    if (flavor == u"TYPE I" || flavor == u"TYPE III HYBRID")
        t = QStringLiteral("2");
    if (type == u"LTR")
        t = QStringLiteral("7");
    if (type == u"EDACS")
        t = QStringLiteral("6");
    if (type == u"EDACS" && flavor == u"NARROWBAND")
        t = QStringLiteral("7");
    if (type == u"PROJECT 25")
        t = QStringLiteral("1");
    if (s.bandLabel == u"VHF")
        t = QStringLiteral("5");
    if (s.bandLabel == u"UHF")
        t = QStringLiteral("4");
    return t;
}

QString name_bank(Memory &mem, const ImportOptions &o, ImportOutcome &outcome)
{
    QString name;
    // Keep returns before touching the bank, so its name stays. For the other choices the value
    // shown in the matching box is replaced by the text actually stored.
    switch (o.nameChoice) {
    case BankNameChoice::Keep:
        return QString();
    case BankNameChoice::AgencyName:
        name = o.agencyName;
        name.remove(u' ');
        name.replace(u',', u';');
        name = name.left(ImportTagLength);
        outcome.agencyNameShown = name;
        break;
    case BankNameChoice::Custom:
        name = clean_tag(o.customName).left(ImportTagLength);
        outcome.customNameShown = name;
        break;
    }
    // The bank number must be in range here; ImportSelection checks it before any of the import
    // runs.
    mem.banks[size_t(o.bank)].name = name;
    return name;
}

void import_conventional(Memory &mem, const ImportTables &tables, const ImportOptions &o,
                         ImportOutcome &outcome)
{
    Bank &bank = mem.banks[size_t(o.bank)];
    // The search for a free channel begins after the entered number (an empty box: channel 1).
    int c = qBound(0, int_value(o.startText), ChannelsPerBank);
    for (const FrequencyRow &row : tables.freqs) {
        if (!row.ticked)
            continue;
        // Once the bank is exhausted, each remaining ticked row only adds to bankFull.
        if (c >= ChannelsPerBank) {
            ++outcome.bankFull;
            continue;
        }
        ++c;
        while (c <= ChannelsPerBank && !channel_empty(bank, c)) {
            ++outcome.channelsInUse;
            ++c;
        }
        if (c > ChannelsPerBank) {
            ++outcome.bankFull;
            continue;
        }
        if (outcome.firstChannel == 0)
            outcome.firstChannel = c;
        outcome.lastChannel = c;
        Channel &ch = bank.channels[size_t(c)];
        ch[FieldTag] = BuildTag(row.descr, row.alpha, o.tags, TagKind::Conventional);
        ch[FieldFreq] = row.freq;
        ch[FieldStep] = QStringLiteral("7");
        ch[FieldTone] = import_tone_code(row.tone);
        ++outcome.channelsWritten;
    }
}

QString ImportOutcome::conventionalReport(int bank) const
{
    // Picks singular or plural by n: count(1, ...) gives "1 frequency" and count(3, ...) gives "3
    // frequencies".
    const auto count = [](int n, const char *one, const char *more) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : more));
    };
    QStringList lines;
    // bank is 0-based, while the report shows it 1-based.
    if (channelsWritten > 0)
        lines << QStringLiteral("Imported %1 into Bank %2, channels %3 to %4.")
                     .arg(count(channelsWritten, "frequency", "frequencies"))
                     .arg(bank + 1)
                     .arg(firstChannel)
                     .arg(lastChannel);
    else
        lines << QStringLiteral("No frequencies were imported into Bank %1.").arg(bank + 1);
    if (bankFull > 0)
        lines << QStringLiteral("Skipped: %1 because the bank was full.")
                     .arg(count(bankFull, "ticked frequency", "ticked frequencies"));
    if (channelsInUse > 0)
        lines << QStringLiteral("Channels in use left as they were: %1.").arg(channelsInUse);
    return lines.join(u'\n');
}

void import_sites(Memory &mem, const ImportTables &tables, const SystemDetails &s,
                  const ImportOptions &o, ImportOutcome &outcome)
{
    Bank &bank = mem.banks[size_t(o.bank)];
    // EDACS and LTR place each frequency on the channel numbered by its LCN; other systems fill
    // channels 1, 2, ... in ticked order.
    const bool lcnPlaced = is_edacs_or_ltr(s);
    bool ccMode = o.primaryCc;
    // Control-channel mode starts from the primary option; with only the alternate option on, it
    // turns on when any ticked frequency is a control ("d") or alternate ("a") channel. LCN
    // placement or a VHF/UHF band label always turns it off.
    if (!ccMode && o.alternateCc)
        for (const SiteFreqRow &r : tables.siteFreqs)
            ccMode = ccMode || (r.ticked && (r.use == u"d" || r.use == u"a"));
    if (lcnPlaced || s.bandLabel == u"UHF" || s.bandLabel == u"VHF")
        ccMode = false;

    int n = 0;
    for (const SiteFreqRow &r : tables.siteFreqs) {
        if (!r.ticked)
            continue;
        if (!ccMode) {
            // n counts ticked rows, but a row is written only while n is below 50, so at most the
            // first 49 ticked rows reach the bank.
            if (n >= 100)
                continue;
            ++n;
            if (n >= 50)
                continue;
            const int ch = lcnPlaced ? int_value(r.lcn) : n;
            // A row whose LCN falls outside 1..ChannelsPerBank is passed over and writes nothing.
            if (ch < 1 || ch > ChannelsPerBank)
                continue;
            write_trunk_channel(bank.channels[size_t(ch)], r.freq);
            ++outcome.channelsWritten;
        } else {
            if (n >= 50)
                continue;
            // Only rows whose use matches an enabled option are taken. Each goes into the next
            // free channel after the previous one, and n here is that channel number, so no
            // channel from 50 up is written.
            const bool take = (r.use == u"d" && o.primaryCc) || (r.use == u"a" && o.alternateCc);
            if (!take)
                continue;
            do
                ++n;
            while (n <= ChannelsPerBank && !channel_empty(bank, n));
            if (n > ChannelsPerBank)
                continue;
            write_trunk_channel(bank.channels[size_t(n)], r.freq);
            ++outcome.channelsWritten;
        }
    }
}

void import_trunk(Memory &mem, const ImportTables &tables, const SystemDetails &s,
                  const ImportOptions &o, ImportOutcome &outcome)
{
    name_bank(mem, o, outcome);
    Bank &bank = mem.banks[size_t(o.bank)];
    bank.trunkType = import_trunk_type(s);
    if (s.bandLabel == u"VHF" || s.bandLabel == u"UHF") {
        // Band-plan base, spacing and offset fill trunk parameter rows 0, 1 and 2, one column per
        // band-plan row, and only for VHF or UHF systems.
        for (qsizetype j = 0; j < s.bandplan.size() && j < 3; ++j) {
            bank.trunkParams[0][size_t(j)] = s.bandplan[j].base;
            bank.trunkParams[1][size_t(j)] = s.bandplan[j].spacing;
            bank.trunkParams[2][size_t(j)] = s.bandplan[j].offset;
        }
    }
    const bool ltr = upper(s.typeName) == u"LTR";
    int t = 0;
    for (const TalkgroupRow &r : tables.talkgroups) {
        if (!r.ticked)
            continue;
        // Talkgroup slots are numbered from 1. The warning appears only when a ticked row remains
        // after every slot is used, and it appears once.
        if (t == TalkgroupsPerBank) {
            outcome.messages << ImportMessage{import_text::tooManyTalkgroups, QString()};
            break;
        }
        ++t;
        // The decimal id is used unless it is empty or "0"; then the subfleet text is used, which
        // build_talkgroup_tree leaves empty.
        QString id = r.dec.isEmpty() || r.dec == u"0" ? r.subfleet : r.dec;
        // Example: an LTR id "1234" becomes "001234"; ids of other lengths, or with non-digits,
        // stay as they are.
        if (ltr && (id.size() == 4 || id.size() == 5) && all_digits(id))
            id = id.rightJustified(6, u'0');
        TalkgroupEntry &e = bank.talkgroups[size_t(t)];
        e[TgId] = id;
        e[TgTag] = BuildTag(unescape_talkgroup_text(r.descr), r.alpha, o.tags, TagKind::Talkgroup);
        ++outcome.talkgroupsWritten;
    }
    // The control-channel setting reads the trunk type set above, so import_trunk_type must run
    // first.
    bank.trunkSettings[TsControlChannel] = QStringLiteral("0");
    if (o.useTagFilters && bank.trunkType == u"1")
        bank.trunkSettings[TsControlChannel] = QStringLiteral("1");
    if (bank.trunkType == u"2") {
        bank.trunkSettings[TsControlChannel] = QStringLiteral("1");
        bank.trunkSettings[TsFleetmapPreset] = QStringLiteral("0");
    }
}

bool ImportSelection(Memory &mem, ImportTables &tables, ImportView view, const SystemDetails &s,
                     const ImportOptions &o, ImportOutcome &outcome)
{
    // The name boxes start from the options, so a Keep choice, or an early return, reports them
    // unchanged.
    outcome = ImportOutcome();
    outcome.agencyNameShown = o.agencyName;
    outcome.customNameShown = o.customName;
    // A bank outside 0..RealBankCount-1 returns false before anything is written, and adds no
    // message.
    if (o.bank < 0 || o.bank >= RealBankCount)
        return false;
    // Conventional and Agencies views both take this path; the bank is named after the channels
    // are written.
    if (view != ImportView::TrunkSystems) {
        import_conventional(mem, tables, o, outcome);
        name_bank(mem, o, outcome);
        return true;
    }
    // A system with a single site needs no choice: that site and all site frequencies are ticked,
    // whatever the user ticked.
    if (tables.sites.size() == 1) {
        tables.sites.first().ticked = true;
        for (SiteFreqRow &r : tables.siteFreqs)
            r.ticked = true;
    }
    int ticked = 0;
    for (const SiteRow &r : tables.sites)
        ticked += r.ticked;
    if (ticked == 0) {
        outcome.messages << ImportMessage{import_text::selectSite, QString()};
        return false;
    }
    // Several sites of an EDACS or LTR system only warn; their frequencies are placed by LCN, so
    // sites that share an LCN write to the same channel.
    if (ticked > 1 && is_edacs_or_ltr(s))
        outcome.messages << ImportMessage{import_text::lcnWarning, import_text::lcnWarningTitle};
    import_sites(mem, tables, s, o, outcome);
    import_trunk(mem, tables, s, o, outcome);
    return true;
}

} // namespace jov
