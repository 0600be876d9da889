#pragma once

#include "core/document.h"
#include "webimport/rr_records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

namespace jov {

// The import of the frequency database into one bank: the tables the browse trees mirror, the
// system details of a trunked system, and the import itself. Everything here is pure; the import
// window and jov433-cli rr-import collect the choices and call it.

constexpr int ImportTagLength = 16;

struct TagOptions
{
    bool removeSpaces = true; // "Automatically Remove Spaces from Tags"
    bool displayTags = true;  // "Use Display tags (if available)"
    bool upperCase = false;   // "Convert To Upper Case"
};

enum class TagKind { Conventional, Talkgroup };

// BuildTag: the channel or talkgroup tag from a description and an alpha tag.
QString BuildTag(const QString &description, const QString &alphaTag, const TagOptions &options,
                 TagKind kind);

// Talkgroup descriptions arrive HTML-escaped: "&amp;" -> "&", "&quot;" removed, '"' -> "'".
QString unescape_talkgroup_text(const QString &text);

// The channel tone code ("" or "1".."154") of a tone text such as "67.0 PL", "114 DPL", "CSQ".
QString import_tone_code(const QString &toneText);

// A frequency in MHz as the tables carry it ("851.0125", "453.25").
QString import_freq_text(double mhz);

// One row per tree leaf (and per site and category); `key` ties a row to its tree node.
struct SiteFreqRow
{
    int row = 0;
    QString site; // site description
    QString freq; // MHz as text
    QString lcn;
    QString use;      // "d" control channel, "a" alternate, else voice/data
    QString key;      // "cc1s<site>d<n>"
    QString channels; // channel count + "/" + site index
    bool ticked = false;
};

struct SiteRow
{
    int row = 0;
    QString site;
    int siteIndex = 0;
    QString key; // "cc1s<site>"
    bool ticked = false;
};

struct TalkgroupRow
{
    int row = 0;
    QString dec; // decimal id
    QString descr;
    QString alpha;
    QString category;
    QString subfleet; // left empty
    QString key;      // "tgr-c2s<category>d<n>"
    bool ticked = false;
};

struct CategoryRow
{
    QString name;
    QString key; // "c2s<category>"
    bool ticked = false;
};

struct FrequencyRow
{
    QString freq;
    QString descr;
    QString alpha;
    QString tone;     // aligned as shown
    QString group;    // subcategory + "/" + category
    QString callsign; // left empty
    QString subcat;
    QString key; // "cvfr-c<category>s<subcategory>d<n>"
    bool ticked = false;
};

struct ImportTables
{
    QList<SiteFreqRow> siteFreqs;
    QList<SiteRow> sites;
    QList<TalkgroupRow> talkgroups;
    QList<CategoryRow> categories;
    QList<FrequencyRow> freqs;

    void clear() { *this = ImportTables(); }
    void clearTrunked()
    {
        siteFreqs.clear();
        sites.clear();
        talkgroups.clear();
        categories.clear();
    }
    // Every key of the five tables, in table order.
    QStringList keys() const;
};

// Unticks every row, then ticks the rows whose key is in `keys` (the ticked nodes of the trees).
void tick_rows(ImportTables &tables, const QSet<QString> &keys);
// Ticks the rows of `keys` and every row below them, as ticking a node does in the trees ("cc1s2"
// ticks site 2 and its frequencies, "c2s1" a talkgroup category, "cvfr-c1" a whole category).
// Returns the keys that matched no row.
QStringList tick_rows_below(ImportTables &tables, const QStringList &keys);

// A node of a selection tree: the window shows these with tick boxes.
struct ImportNode
{
    QString key;
    QString text;
    QList<ImportNode> children;
};

struct BandPlanRow
{
    QString base;
    QString offset;
    QString spacing;
};

// What the import needs to know of a trunked system, from its details reply.
struct SystemDetails
{
    QString typeName;
    QString flavorName;
    QString voiceName;
    QString fleetmapText;
    std::array<QString, 8> fleetmapSizes; // size number of blocks b0..b7, empty when unknown
    QString lastUpdate;
    QString sysid;
    QString ct;
    QString wacn;
    double lat = 0;
    double lon = 0;
    QList<BandPlanRow> bandplan; // at most three
    QString bandLabel;           // "", "VHF" or "UHF"
    int siteCount = 0;
    int talkgroupCount = 0;
};

// Fills the details from the service's reply; a type, flavor or voice number of 0 or less keeps
// the previous name.
void set_system_details(SystemDetails &details, const RRTrsDetails &reply,
                        const QList<RRSystemType> &types, const QList<RRSystemFlavor> &flavors,
                        const QList<RRSystemVoice> &voices);

// Tree builders: each fills its rows into `tables` and returns the tree (a root node; the
// frequency tree's root carries only its categories).
ImportNode build_site_tree(const QList<RRSite> &sites, ImportTables &tables);
ImportNode build_talkgroup_tree(const QList<RRTalkgroupCat> &cats, ImportTables &tables);
ImportNode build_frequency_tree(const QList<RRCategory> &cats, const QList<RRMode> &modes,
                                ImportTables &tables);

// The view the rows came from.
enum class ImportView { TrunkSystems = 0, Conventional = 1, Agencies = 2 };

enum class BankNameChoice { Keep, AgencyName, Custom };

struct ImportOptions
{
    int bank = 0;      // 0..9
    QString startText; // "Starting at channel:"
    TagOptions tags;
    bool primaryCc = true;   // "Import Primary Control Channels"
    bool alternateCc = true; // "Import Alternate Control Channels"
    bool useTagFilters = false;
    BankNameChoice nameChoice = BankNameChoice::Keep;
    QString agencyName; // text of the chosen system, agency or county
    QString customName;
};

struct ImportMessage
{
    QString text;
    QString title;
};

struct ImportOutcome
{
    QList<ImportMessage> messages; // to show, in order
    QString agencyNameShown;       // the "Use Agency/County Name:" box after the import
    QString customNameShown;       // the "Custom:" box after the import
    int channelsWritten = 0;
    int talkgroupsWritten = 0;
    // The conventional import's account: the channels written, the ticked frequencies that found
    // no free channel, and the channels in use it passed over.
    int firstChannel = 0; // 0 when none was written
    int lastChannel = 0;
    int bankFull = 0;
    int channelsInUse = 0;

    // The end report of a conventional import into bank `bank` (0..9), as the user sees it.
    QString conventionalReport(int bank) const;
};

// ImportSelection on already ticked tables. False (with the message in `outcome`) only when a
// trunked system has no site ticked; the memory is then unchanged.
bool ImportSelection(Memory &mem, ImportTables &tables, ImportView view,
                     const SystemDetails &system, const ImportOptions &options,
                     ImportOutcome &outcome);

// The messages of the import, as the user sees them.
namespace import_text {
inline const QString selectSite = QStringLiteral("Please select at least one site.");
inline const QString lcnWarningTitle = QStringLiteral("Edacs/LTR LCN warning");
inline const QString lcnWarning = QStringLiteral(
    "Warning: You selected more than one site, your scanner may not trunk this system properly.\r"
    "Please select only one site.");
inline const QString tooManyTalkgroups = QStringLiteral(
    "WARNING: You are importing more than 100 trunk id's but your scanner can only store 100 TG "
    "id's per system!");
} // namespace import_text

// Parts of the import, for callers and tests.
void import_conventional(Memory &mem, const ImportTables &tables, const ImportOptions &options,
                         ImportOutcome &outcome);
void import_sites(Memory &mem, const ImportTables &tables, const SystemDetails &system,
                  const ImportOptions &options, ImportOutcome &outcome);
void import_trunk(Memory &mem, const ImportTables &tables, const SystemDetails &system,
                  const ImportOptions &options, ImportOutcome &outcome);
// Bank naming; returns the name stored (empty for "Don't change").
QString name_bank(Memory &mem, const ImportOptions &options, ImportOutcome &outcome);
// trunk_type of a system by its type, flavor and band label.
QString import_trunk_type(const SystemDetails &system);

} // namespace jov
