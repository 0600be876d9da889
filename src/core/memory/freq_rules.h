#pragma once

#include <QString>

namespace jov {

class Document;
struct Bank;
struct Memory;

// format_freq_fixed: w integer+decimal width, d position of the point (1-based). (8, 5) gives
// four integer digits, a point and four decimals: 146.52 -> 0146.5200; extra decimals are cut.
// When `padded` is given it receives the text after padding but before cutting (453.00625 ->
// 0453.00625): the send-record builder leaves that form in the table cell it formats.
QString format_freq_fixed(const QString &text, int width, int dotPos, QString *padded = nullptr);

// The one text of a channel frequency in every output (CSV export, "dupl.txt", the printed report,
// diff): whole MHz, a point and four decimals, a fifth only when it is not 0 ("146.5200",
// "453.00625"), whatever form the cell holds ("0146.5200", "146.52", "146.52000").
QString freq_text(QStringView cell);
// Two frequency cells that hold the same value ("146.5200" and "0146.5200").
bool same_freq(QStringView a, QStringView b);

// format_freq_short: grid display form, at least `decimals` decimals, never cut.
QString format_freq_short(const QString &text, int decimals);

// normalise_freq: band limits and channel rasters of the sub-model (0 PRO-433, 1 PRO-528,
// 2 PRO-2051), computed in exact decimal units. An empty text stays empty.
QString normalise_freq(const QString &text, int subModel);

// clean_tag: the character rules only (callers cut to 16 where the tag is stored).
QString clean_tag(const QString &text);
// First 16 characters of clean_tag: the stored form of a tag.
QString stored_tag(const QString &text);

struct CheckOptions
{
    int subModel = 0;
    bool autoStep = false; // setting option12
    int bandplan = 1;      // setting bandplan; 5 and above switch the step assignment off
};

// check_table: canonicalise every channel of every bank (Dummy bank included).
void check_table(Memory &mem, const CheckOptions &options);
// The same for the channels of one bank (a confirmed grid entry changes no other).
void check_bank(Bank &bank, const CheckOptions &options);
void check_table(Document &doc, const CheckOptions &options);

} // namespace jov
