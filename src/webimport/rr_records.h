#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace jov {

// Records filled from the service's replies. Lists are zero-based; their size is the count.
// Texts marked "commas" have every "," replaced by ";" (they end up in comma-separated data).

struct RRUser
{
    QString username;
    QString subExpireDate;
};

struct RRTag
{
    qint32 tagId = 0;
    QString tagDescr;
};

struct RRMode
{
    qint16 mode = 0;
    QString modeName;
};

struct RRSystemType
{
    qint16 sType = 0;
    QString sTypeDescr;
};

struct RRSystemFlavor
{
    qint16 sType = 0;
    qint16 sFlavor = 0;
    QString sFlavorDescr;
};

struct RRSystemVoice
{
    qint16 sType = 0;
    qint16 sVoice = 0;
    QString sVoiceDescr;
};

struct RRState
{
    qint32 stid = 0;
    QString stateName;
    QString stateCode;
};

struct RRTrsSummary
{
    qint32 sid = 0;
    QString sName;
    qint16 sType = 0;
    qint16 sFlavor = 0;
    qint16 sVoice = 0;
    QString sCity;
    QString lastUpdated;
};

struct RRAgencySummary
{
    qint32 aid = 0;
    QString aName;
    qint16 aType = 0;
};

struct RRCounty
{
    qint32 ctid = 0;
    QString countyName;
    QString countyHeader;
};

struct RRStateInfo
{
    qint32 stid = 0;
    QString stateName;
    QString stateEntityType;
    QList<RRTrsSummary> trsList;
    QList<RRAgencySummary> agencyList;
    QList<RRCounty> countyList;
};

struct RRFrequency
{
    qint32 fid = 0;
    double out = 0; // MHz
    double in = 0;  // MHz
    QString callsign;
    QString descr; // commas
    QString alpha; // commas
    QString tone;
    QString mode;
    QString freqClass; // "class"
    QList<qint32> tags;
    qint16 sort = 0;
    QString lastUpdated;
};

struct RRSubcategory
{
    qint32 scid = 0;
    QString scName; // commas when read from an agency
    double lat = 0; // agency replies only
    double lon = 0;
    double range = 0;
    QList<RRFrequency> freqs; // filled by a separate call
};

struct RRCategory
{
    qint32 cid = 0;
    QString cName;
    QList<RRSubcategory> subcats;
};

struct RRCountyInfo
{
    qint32 ctid = 0;
    QString countyName;
    QString countyHeader;
    qint32 stid = 0;
    double lat = 0;
    double lon = 0;
    double range = 0;
    QString lastUpdated;
    QList<RRCategory> cats;
    QList<RRTrsSummary> trsList;
    QList<RRAgencySummary> agencyList;
};

struct RRAgencyInfo
{
    qint32 aid = 0;
    QString agencyName; // commas
    QString agencyType;
    qint32 ctid = 0;
    qint32 stid = 0;
    double lat = 0;
    double lon = 0;
    double range = 0;
    QString lastUpdated;
    QList<RRCategory> cats;
};

struct RRSiteFreq
{
    qint16 lcn = 0;
    double freq = 0; // MHz
    QString use;
};

struct RRSite
{
    qint16 siteId = 0;
    qint32 sid = 0;
    qint32 siteNumber = 0;
    QString siteDescr;
    QString siteNeighbors;
    QString siteLocation;
    QString siteCtid; // empty for a null or "Null" value
    QString siteCt;
    QString siteModulation;
    QString siteNotes;
    double lat = 0;
    double lon = 0;
    double range = 0;
    QStringList siteLicenses;
    QList<RRSiteFreq> siteFreqs;
};

struct RRSysId
{
    QString sysid;
    QString ct;
    QString wacn;
};

struct RRBandPlan
{
    QString base;
    QString offset; // "0" when the service sends none
    QString spacing;
};

struct RRTrsDetails
{
    QString sName;
    qint16 sType = 0;
    qint16 sFlavor = 0;
    qint16 sVoice = 0;
    QString sCity;
    QList<qint32> sCounty; // county ids
    QList<qint32> sState;  // state ids
    QString sCountry;
    double lat = 0;
    double lon = 0;
    double range = 0;
    QString lastUpdated;
    QList<RRSysId> sysid;
    QList<RRBandPlan> bandplan;
    bool hasFleetmap = false;
    std::array<QString, 8> fleetmap; // blocks "b0".."b7"
};

struct RRTalkgroup
{
    qint32 tgId = 0;
    qint32 tgDec = 0;
    QString tgSubfleet;
    bool tgLtr = false;
    QString tgDescr; // commas
    QString tgAlpha; // commas
    QString tgMode;
    QList<qint32> tags;
    qint32 tgCid = 0;
    qint16 tgSort = 0;
    QString tgDate;
};

struct RRTalkgroupCat
{
    qint32 tgCid = 0;
    qint32 sid = 0;
    QString tgCname; // "All" when the service sends none
    qint16 tgSort = 0;
    qint16 tgSortBy = 0;
    double lat = 0;
    double lon = 0;
    double range = 0;
    QString lastUpdated;
    QList<RRTalkgroup> talkgroups; // filled by a separate call
};

} // namespace jov
