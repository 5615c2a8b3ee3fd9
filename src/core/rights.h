#pragma once

#include <QList>
#include <QString>

// What the logged-in user may do. The user directory keeps a user's rights
// as one string of "0" and "1", one position per right; at login the string
// becomes the flags below, grouped by the window that checks them, and they
// stay as they are until the program ends.

// The journals, reports and order operations, checked by the main window and
// the journals it opens.
struct MainRights {
    bool ZurnalZakazovPrava = false;
    bool KassaPrava = false;
    bool ZurnalUchetKOPrava = false;
    bool ZurnalZakazovPravaAdd = false;
    bool ZurnalZakazovPravaEdit = false;
    bool ZurnalZakazovPravaDelete = false;
    bool ZurnalZakazovPravaOtmetkaStart = false;
    bool ZurnalZakazovPravaOtmetkaEnd = false;
    bool ZurnalZakazovPravaOtmetkaOplata = false;
    bool KassaPravaAdd = false;
    bool KassaPravaEdit = false;
    bool KassaPravaDelete = false;
    bool ZurnalUchetKOPravaAdd = false;
    bool ZurnalUchetKOPravaEdit = false;
    bool ZurnalUchetKOPravaDelete = false;
    bool GrafRabSotrPrava = false;
    bool ZurnalNashPersonPrava = false;
    bool OtchetOperKassaPrava = false;
    bool OtchetVipZakazPrava = false;
    bool OtchetProdAbonementPrava = false;
    bool OtchetHitUslugPrava = false;
    bool OtchetHitMaterialPrava = false;
    bool OtchetLushClientPrava = false;
    bool ZurnalZakazovPravaAddMaster = false;
    bool ZurnalZakazovPravaDeleteMaster = false;
    bool ZurnalMaterial = false;
    bool ZurnalIzmeneniyPrava = false;
    // Opens a closed day of the cash desk again.
    bool KassaPravaReopenDay = false;
};

// The add, edit and delete commands of one directory. The directories
// themselves open for everyone.
struct DirectoryRights {
    bool PravaAdd = false;
    bool PravaEdit = false;
    bool PravaDelete = false;
};

// A window that is either allowed or not as a whole.
struct WindowRight {
    bool Prava = false;
};

struct Rights {
    MainRights fmMain;
    DirectoryRights fmSpravkaSotr;
    DirectoryRights fmSpravkaMaterial;
    DirectoryRights fmSpravkaDiscountCard;
    DirectoryRights fmSpravkaAbonenvent;
    DirectoryRights fmSpravkaAction;
    DirectoryRights fmSpravkaClients;
    DirectoryRights fmSpravkaArticle;
    DirectoryRights fmSpravkaCalendar;
    DirectoryRights fmSpravkaUser;
    DirectoryRights fmSpravkaUslug;
    WindowRight fmInfoVipRabota;
    WindowRight fmBonusWork;
    WindowRight fmWorkPaySalary;
    WindowRight fmNastr;
    WindowRight fmSpravkaOsnova;

    // The flags of a stored rights string: a flag is set exactly when its
    // position holds "1"; a short or missing string grants nothing beyond
    // its end.
    static Rights fromString(const QString &prava);
};

// One position of the rights string: the window holding the flag, the flag,
// and where the user dialog shows it. `box` is the caption of the flag's own
// check box; it is empty when the flag is the tick of the group itself.
struct RightDef {
    int position;          // counted from 1
    const char *holder;    // "fmMain", "fmSpravkaClients", ...
    const char *flag;      // "ZurnalZakazovPrava", "PravaAdd", ...
    bool &(*member)(Rights &);
    const char *group;     // caption of the group in the user dialog; empty for a loose box
    const char *box;

    bool isGroupTick() const { return *box == '\0'; }
    bool get(const Rights &rights) const { return member(const_cast<Rights &>(rights)); }
};

namespace RightsString {

// The stored string is always this long; positions past the last right are "0".
constexpr int length = 91;
// A position no flag reads; the user dialog writes back what it read there.
constexpr int unusedPosition = 58;

// Every right, by position.
const QList<RightDef> &table();
const RightDef *find(const QString &holder, const QString &flag);

} // namespace RightsString

// The text of the refusal every gated command shows.
QString noRightsMessage();
