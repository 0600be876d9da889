// Reading large service replies into records: a talkgroup list of 5000 and a frequency list of
// 2000, each parsed from the reply text (envelope, result, every field). Goal: under 20 ms each.
// A list of 10,000 talkgroups sent as references (every item and every tag list an href to a
// multiRef element after the response): goal under 100 ms.
#include "webimport/rr_readers.h"
#include "webimport/soap_envelope.h"

#include <benchmark/benchmark.h>

namespace {

// Wraps items in a SOAP envelope whose response element is named operation + "Response" and whose
// return array declares type and count: envelope("getSubcatFreqs", items, "Freq", 2000) declares
// ns1:Freq[2000].
QByteArray envelope(const char *operation, const QByteArray &items, const char *type, int count)
{
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "xmlns:ns1=\"http://api.radioreference.com/soap2\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
               "<SOAP-ENV:Body><ns1:") +
           operation +
           "Response><return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"ns1:" + type + '[' +
           QByteArray::number(count) + "]\">" + items + "</return></ns1:" + operation +
           "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// Builds one typed element with value inserted as is, without escaping: field("tgId", "int",
// "1000") gives <tgId xsi:type="xsd:int">1000</tgId>.
QByteArray field(const char *name, const char *type, const QByteArray &value)
{
    return QByteArray("<") + name + " xsi:type=\"xsd:" + type + "\">" + value + "</" + name + '>';
}

// A two-item tag array holding the tag ids a and b.
QByteArray tagList(int a, int b)
{
    return "<tags xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"ns1:TagId[2]\">"
           "<item xsi:type=\"ns1:TagId\">" +
           field("tagId", "int", QByteArray::number(a)) +
           "</item>"
           "<item xsi:type=\"ns1:TagId\">" +
           field("tagId", "int", QByteArray::number(b)) + "</item></tags>";
}

// Talkgroup i gets id and decimal i + 1000, tags i % 30 and 3, cid i / 100 and sort i % 100; i =
// 250 gives id 1250, tags 10 and 3, cid 2 and sort 50.
QByteArray talkgroupReply(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i + 1000);
        items += "<item xsi:type=\"ns1:Talkgroup\">" + field("tgId", "int", n) +
                 field("tgDec", "int", n) + field("tgSubfleet", "string", "") +
                 field("tgLtr", "boolean", "false") +
                 field("tgDescr", "string", "County Sheriff, Dispatch channel " + n) +
                 field("tgAlpha", "string", "SO DISP, " + n) + field("tgMode", "string", "D") +
                 tagList(i % 30, 3) + field("tgCid", "int", QByteArray::number(i / 100)) +
                 field("tgSort", "int", QByteArray::number(i % 100)) +
                 field("tgDate", "string", "2026-11-02 10:00:00") + "</item>";
    }
    return envelope("getTrsTalkgroups", items, "Talkgroup", count);
}

// The same talkgroups in the multi-reference form of SOAP encoding: the array holds only
// references; items and their tag lists follow the response element, each under its own id.
QByteArray referencedTalkgroupReply(int count)
{
    QByteArray refs;
    QByteArray elements;
    // For talkgroup i the array holds only a reference to #tg<i>, and that element refers to its
    // tags as #tags<i>, so a reader must resolve two references per item.
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i + 1000);
        const QByteArray id = "tg" + QByteArray::number(i);
        refs += "<item href=\"#" + id + "\"/>";
        elements += "<multiRef id=\"" + id + "\" xsi:type=\"ns1:Talkgroup\">" +
                    field("tgId", "int", n) + field("tgDec", "int", n) +
                    field("tgSubfleet", "string", "") + field("tgLtr", "boolean", "false") +
                    field("tgDescr", "string", "County Sheriff, Dispatch channel " + n) +
                    field("tgAlpha", "string", "SO DISP, " + n) + field("tgMode", "string", "D") +
                    "<tags href=\"#tags" + QByteArray::number(i) + "\"/>" +
                    field("tgCid", "int", QByteArray::number(i / 100)) +
                    field("tgSort", "int", QByteArray::number(i % 100)) +
                    field("tgDate", "string", "2026-11-02 10:00:00") + "</multiRef>";
        // The tag element comes from tagList with its outer element renamed. "<tags " with its
        // space matches only the opening tag and not <tagId, so the inner items are left as they
        // are.
        QByteArray tags = tagList(i % 30, 3);
        tags.replace("<tags ", "<multiRef id=\"tags" + QByteArray::number(i) + "\" ");
        tags.replace("</tags>", "</multiRef>");
        elements += tags;
    }
    QByteArray reply = envelope("getTrsTalkgroups", refs, "Talkgroup", count);
    // All referenced elements go just before the body's closing tag, after the response element;
    // that closing tag appears once in the envelope.
    reply.replace("</SOAP-ENV:Body>", elements + "</SOAP-ENV:Body>");
    return reply;
}

QByteArray frequencyReply(int count)
{
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Frequency i has out 851.<10000 + i> and in 806.<10000 + i>, so i = 0 gives "851.10000"
        // and "806.10000", and its tags are i % 30 and 2.
        items += "<item xsi:type=\"ns1:Freq\">" + field("fid", "int", n) +
                 field("out", "string", "851." + QByteArray::number(10000 + i)) +
                 field("in", "string", "806." + QByteArray::number(10000 + i)) +
                 field("callsign", "string", "WQAB" + n) +
                 field("descr", "string", "Fire Dispatch, North " + n) +
                 field("alpha", "string", "FD N, " + n) + field("tone", "string", "67.0 PL") +
                 field("mode", "string", "1") + field("class", "string", "BM") +
                 tagList(i % 30, 2) + field("sort", "int", n) +
                 field("lastUpdated", "string", "2026-11-02") + "</item>";
    }
    return envelope("getSubcatFreqs", items, "Freq", count);
}

void BM_TalkgroupReply5000(benchmark::State &state)
{
    // The reply is built once outside the loop. Each pass parses it into a new envelope and reads
    // a new list, so only parsing and reading are timed.
    const QByteArray reply = talkgroupReply(5000);
    for (auto _ : state) {
        jov::SoapEnvelope env;
        env.parseReply(reply);
        QList<jov::RRTalkgroup> list;
        jov::read_talkgroups(env.result(), list);
        // A wrong count marks the run as an error instead of reporting a time for an incomplete
        // read.
        if (list.size() != 5000)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(list.data());
    }
    // reply_kB reports the size of the parsed text in KiB, as bytes / 1024.
    state.counters["reply_kB"] = double(reply.size()) / 1024.0;
}
BENCHMARK(BM_TalkgroupReply5000)->Unit(benchmark::kMillisecond);

void BM_ReferencedTalkgroups10000(benchmark::State &state)
{
    const QByteArray reply = referencedTalkgroupReply(10000);
    for (auto _ : state) {
        jov::SoapEnvelope env;
        env.parseReply(reply);
        QList<jov::RRTalkgroup> list;
        jov::read_talkgroups(env.result(), list);
        // The last item, i = 9999, must carry two tags (9 and 3). That holds only if the reader
        // followed the href of its tag list as well as the reference to the item.
        if (list.size() != 10000 || list.last().tags.size() != 2)
            state.SkipWithError("references not followed");
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["reply_kB"] = double(reply.size()) / 1024.0;
}
BENCHMARK(BM_ReferencedTalkgroups10000)->Unit(benchmark::kMillisecond);

void BM_FrequencyReply2000(benchmark::State &state)
{
    const QByteArray reply = frequencyReply(2000);
    for (auto _ : state) {
        jov::SoapEnvelope env;
        env.parseReply(reply);
        QList<jov::RRFrequency> list;
        jov::read_frequencies(env.result(), list);
        // As in the talkgroup case, a short list ends the run with an error rather than a timing.
        if (list.size() != 2000)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["reply_kB"] = double(reply.size()) / 1024.0;
}
BENCHMARK(BM_FrequencyReply2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
