#pragma once

#include <QString>

namespace jov {

// The service operations by number: the only way the rest of the program names one.
enum class RROperation : int {
    getTrsTalkgroups = 0,
    getTrsTalkgroupCats = 1,
    getTrsDetails = 2,
    getTrsBySysid = 3,
    getTrsSites = 4,
    getStatesByList = 5,
    getCountiesByList = 6,
    getTag = 7,
    getMode = 8,
    getTrsType = 9,
    getTrsFlavor = 10,
    getTrsVoice = 11,
    getCountryList = 12,
    getCountryInfo = 13,
    getStateInfo = 14,
    getCountyInfo = 15,
    getAgencyInfo = 16,
    getSubcatFreqs = 17,
    searchCountyFreq = 18,
    searchStateFreq = 19,
    searchMetroFreq = 20,
    getCountyFreqsByTag = 21,
    getAgencyFreqsByTag = 22,
    getMetroArea = 23,
    getZipcodeInfo = 24,
    fccGetCallsign = 25,
    fccGetRadioServiceCode = 26,
    fccGetProxCallsigns = 27,
    getUserData = 28,
};

constexpr int RROperationCount = 29;

// Name of operation number n; empty for any other number.
QString rr_operation_name(int n);
inline QString rr_operation_name(RROperation op)
{
    return rr_operation_name(int(op));
}

// Labels of the service's trunked-system type and flavor numbers (empty for unknown numbers).
struct SystemTypeNames
{
    static QString name(int type);
};

struct SystemFlavorNames
{
    static QString name(int flavor);
};

} // namespace jov
