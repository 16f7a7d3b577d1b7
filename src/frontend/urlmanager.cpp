/*
 * Asks for consent at scene start and lets the program continue only once it is stored. askConsent
 * either skips ahead because "Term" exists or shows an alert, whose answer comes back through
 * OnAlertCompleteHandler. That handler stores and continues, reopens the question, or quits.
 */
#include "frontend/urlmanager.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs_service.h"
#include "platform/services/services.h"

void urlmanager::onStart() { askConsent(); }

void urlmanager::askConsent() {
  pl::services::Services& services = pl::services::servicesOf(engine());
  const pl::services::Localization& terms = services.localization();
  const std::string title = terms.text("POPUP"), message = terms.text("PleaseRead"),
                    privacy = terms.text("PrivacyPolicies");
  pl::log::info(title);
  pl::log::info(message);
  pl::log::info(privacy);
  // Only the presence of the key counts, not its value.
  if (pl::prefs::storeOf(engine()).hasKey("Term")) {
    continuar();
    return;
  }
  // The callback holds a reference instead of the bare pointer, so an answer that arrives after
  // this component is gone is dropped.
  pl::engine::Ref<urlmanager> self(this);
  const bool shown = services.alert().show(title, message, {privacy, "Ok"}, [self](int button) {
    if (urlmanager* m = self.get()) m->OnAlertCompleteHandler(button);
  });
  if (!shown)
    pl::log::error("urlmanager on '", object().path(), "': the consent dialog could not be shown");
}

void urlmanager::OnAlertCompleteHandler(int buttonIndex) {
  // The numbers follow the order of the button list in askConsent: 0 is the privacy entry, 1 is
  // "Ok".
  if (buttonIndex == 1) {
    pl::prefs::Store& store = pl::prefs::storeOf(engine());
    store.setInt("Term", 1);
    store.setInt("MiniGameBugFix", 1);
    // Replaces an earlier "Muted" choice, which Volume_Global reads at scene start.
    store.setString("SoundIs", "Enabled");
    continuar();
  } else if (buttonIndex == 0) {
    privacypolicy();
    askConsent();
  } else {
    salir();
  }
}

void urlmanager::continuar() { engine().scenes().load("LCD_Corvik"); }

void urlmanager::privacypolicy() {
  pl::services::Services& services = pl::services::servicesOf(engine());
  services.openUrl(services.settings().link("privacyPolicy"), "urlmanager privacy policy");
}

void urlmanager::salir() { engine().quit(); }

PL_REGISTER_COMPONENT(urlmanager) {
  PL_FIELD(_MyLocalizedString);
  PL_FIELD(_NormalString);
  PL_FIELD(_StringWithTermPopup);
  PL_MESSAGE(OnAlertCompleteHandler);
  PL_MESSAGE(continuar);
  PL_MESSAGE(privacypolicy);
  PL_MESSAGE(salir);
}
