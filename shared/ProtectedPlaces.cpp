/*
 * Collects the live paths in one go from the support library, the input method and the settings
 * file. The dictionary fields keep their initial values unless a standard input method is in use.
 */
#include "ProtectedPlaces.h"

#include "LookupNames.h"
#include "SettingsSchema.h"
#include "SupportLib.h"
#include "UserDic.h"

LiveLocations ProtectedPlacesOfThisMachine(const IniFile& settings) {
  LiveLocations live;
  live.mailStore = Support::GetRegFolder(Lookup::kMailStore);
  live.addressBook = Support::GetRegFolder(Lookup::kAddressBook);
  live.favorites = Support::GetRegFolder(Lookup::kFavorites);
  live.history = Support::GetRegFolder(Lookup::kHistory);
  live.cookies = Support::GetRegFolder(Lookup::kCookies);
  live.myDocuments = Support::GetRegFolder(Lookup::kMyDocuments);
  // Only the standard input methods' dictionaries are backed up.
  if (IsStandardIME()) {
    live.userDictionary = GetUserDicPath();
    live.imeName = GetCurrentIMEName();
  }
  live.specifiedFiles = Settings::ReadValues(settings, Settings::kSpecifiedFiles);
  // ReadValues returns the items in number order, so the cut keeps the lowest-numbered ones.
  if (live.specifiedFiles.size() > Settings::kMaxSpecifiedFiles) live.specifiedFiles.resize(Settings::kMaxSpecifiedFiles);
  return live;
}
