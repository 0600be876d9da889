#pragma once

#include <QWidget>

#if __has_include("gui/memory/bank_manager.h")
#include "core/memory/bank_ops.h"
#include "gui/memory/bank_manager.h"
#define JOV_HAVE_BANK_MANAGER 1
#endif

namespace jov {

class CommandHost;

// The trunk and talkgroup windows open the bank manager with their own data kind ticked.
enum class PresetBankKind { Trunk, Talkgroups };

inline bool bankManagerAvailable()
{
#ifdef JOV_HAVE_BANK_MANAGER
    return true;
#else
    return false;
#endif
}

inline bool openPresetBankManager(CommandHost &host, PresetBankKind kind, QWidget *parent)
{
#ifdef JOV_HAVE_BANK_MANAGER
    return openBankManager(host, kind == PresetBankKind::Trunk ? BankKindTrunk : BankKindTalkgroups,
                           parent);
#else
    Q_UNUSED(host);
    Q_UNUSED(kind);
    Q_UNUSED(parent);
    return false;
#endif
}

} // namespace jov
