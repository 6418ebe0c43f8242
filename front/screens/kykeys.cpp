/*
 * Turns a key press into a focus move or a click on the screen that lies in front of the form
 * receiving it. ScreenKeyDown asks FrontScreen for that screen's form, hot image and way back,
 * then acts through the hot image alone. LabelScreenRegions stands apart from the keys: it names
 * the forms and regions that exist when it is called.
 */
#include "kykeys.h"

#include "HotImg.h"
#include "kymain.h"
#include "kymenu.h"
#include "kysalir.h"
#include "kyvisor.h"

namespace {

struct TScreenKeys {
    TForm* form;
    THotImg* hot;
    const char* back; // the region Escape presses, or null
};

// The screen in front of a top-level form: the viewer over everything, the menu over the
// cabin; a modal screen is its own.
std::optional<TScreenKeys> FrontScreen(TForm& target) {
    // The exit screen is itself the target form, so it is matched by address; the viewer and the
    // cabin are matched as visible children of the target.
    if (SalirFrm && &target == SalirFrm) return TScreenKeys{SalirFrm, SalirFrm->Hot.get(), "NO"};
    // Tested before the cabin: both can be visible in the same parent, and the other order would
    // send keys to the covered screen.
    if (VisorFrm && VisorFrm->Visible() && VisorFrm->Parent() == &target)
        return TScreenKeys{VisorFrm, VisorFrm->Hot.get(), "CRUZ"};
    if (MainFrm && MainFrm->Visible() && MainFrm->Parent() == &target) {
        // The cabin is the menu's parent, so the menu is looked for only once the cabin is known
        // to be visible.
        if (MenuFrm && MenuFrm->Visible()) return TScreenKeys{MenuFrm, MenuFrm->Hot.get(), "CRUZ"};
        return TScreenKeys{MainFrm, MainFrm->Hot.get(), "CRUZ"};
    }
    return std::nullopt;
}

} // namespace

bool ScreenKeyDown(TForm& target, unsigned key, TShiftState shift) {
    // Handled before any screen is looked up, so it works whatever form has the key.
    if (key == VK_F9) {
        TCustomHotZone::SetRegionOverlay(!TCustomHotZone::RegionOverlay());
        return true;
    }
    auto screen = FrontScreen(target);
    if (!screen || !screen->hot) return false;
    THotImg& hot = *screen->hot;
    switch (key) {
    case VK_TAB:
        hot.MoveFocus((shift & ssShift) != 0);
        return true;
    case VK_SPACE:
    case VK_RETURN:
        // With no region focused the key is reported as not handled.
        if (!hot.FocusedRgn()) return false;
        hot.ClickRegion(hot.FocusedRgn()->Name);
        return true;
    case VK_ESCAPE:
        return screen->back && hot.ClickRegion(screen->back);
    case VK_UP:
    case VK_DOWN:
        // The cabin and the viewer label UP and DOWN regions too, but there the arrow keys are
        // left unhandled.
        if (screen->form != MenuFrm) return false;
        return hot.ClickRegion(key == VK_UP ? "UP" : "DOWN");
    default:
        return false;
    }
}

void LabelScreenRegions() {
    // Each button as its picture labels it.
    if (MainFrm) {
        MainFrm->AccessibleName = "Cabina";
        // The label for TOCALA is split in two literals because a hex escape takes in every hex
        // digit after it: unsplit, the "ca" of "cala" would join \xF3.
        MainFrm->Hot->SetRegionLabels({{"PALANCA", "Abrir"},
                                       {"ONOFF", "Potencia"},
                                       {"EMANGA", "Emanga"},
                                       {"WEBS", "Webs"},
                                       {"TOCALA", "T\xF3"
                                                  "cala"},
                                       {"ART", "Art"},
                                       {"OJO", "Sensor"},
                                       {"JAPONES", "Japon\xE9s"},
                                       {"EMAIL", "E-mail"},
                                       {"UP", "Subir"},
                                       {"DOWN", "Bajar"},
                                       {"CRUZ", "Cerrar"},
                                       {"MONITOR", "Monitor"}});
        MainFrm->Reloj->AccessibleName = "Tiempo";
    }
    if (MenuFrm) {
        MenuFrm->AccessibleName = "Men\xFA";
        MenuFrm->Hot->SetRegionLabels({{"PALANCA", "Abrir"},
                                       {"EMAIL", "E-mail"},
                                       {"UP", "Subir"},
                                       {"DOWN", "Bajar"},
                                       {"CRUZ", "Volver"},
                                       {"MONITOR", "Monitor"}});
        MenuFrm->Reloj->AccessibleName = "Tiempo";
        MenuFrm->GList->AccessibleName = "Contenido";
    }
    if (VisorFrm) {
        VisorFrm->AccessibleName = "Visor";
        VisorFrm->Hot->SetRegionLabels(
            {{"UP", "Anterior"}, {"DOWN", "Siguiente"}, {"KYREL", "Kyrel"}, {"CRUZ", "Cerrar"}});
    }
    if (SalirFrm) {
        SalirFrm->AccessibleName = "Salir";
        SalirFrm->AccessibleText = "\xBFSalir? La cabina est\xE1 apagada. \xBFTe vas ya?";
        SalirFrm->Hot->SetRegionLabels({{"SI", "S\xED"}, {"NO", "No"}, {"BOCA", "Boca"}});
    }
}
