/*
 * Opens configured web addresses or loads a scene, one handler per button, with the addresses
 * taken from the service settings by key.
 */
#include "frontend/urlbutton.h"

#include "platform/engine/engine.h"
#include "platform/services/services.h"

void urlbutton::openLink(const char* link) {
  pl::services::Services& services = pl::services::servicesOf(engine());
  // The second argument describes the request; for "social" it reads: urlbutton link "social".
  services.openUrl(services.settings().link(link), std::string("urlbutton link \"") + link + "\"");
}

void urlbutton::OpenURL() { openLink("privacyPolicy"); }

void urlbutton::RateURL() {
  pl::services::Services& services = pl::services::servicesOf(engine());
  const pl::services::ServiceSettings& s = services.settings();
  // The two settings are joined without a separator, so storePagePrefix has to end exactly where
  // the store id begins.
  services.openUrl(s.link("storePagePrefix") + s.link("storeId"), "urlbutton store page");
}

void urlbutton::FaceURL() { openLink("social"); }

void urlbutton::QuenmarkURL() { openLink("otherGame"); }

void urlbutton::menuprincipal() { engine().scenes().load("VarnokFullUI"); }

void urlbutton::continuar() { engine().scenes().load("Game"); }

PL_REGISTER_COMPONENT(urlbutton) {
  PL_MESSAGE(OpenURL);
  PL_MESSAGE(RateURL);
  PL_MESSAGE(FaceURL);
  PL_MESSAGE(QuenmarkURL);
  PL_MESSAGE(menuprincipal);
  PL_MESSAGE(continuar);
}
