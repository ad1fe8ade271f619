#pragma once
// The scenario commands of the players' online libraries, against the local test service:
//   service pack USERNAME ID TITLE SONG [FILES]  a pack in the account's library: the songs
//                                                folder's SONG (Group/Song) with its files, and
//                                                FILES more audio files of 64 KiB each
//                                                ("audio-1.ogg" its music)
//   service fault FILE FAULT                     how the service serves one of the packs' files
//                                                ("<id>/<song folder>/<path>"): none, cut, wrong,
//                                                slow, refused or dropped
//   library sync                                 reads the signed-in players' libraries again
//   library install ID on|off                    puts the pack on this device or takes it off
//   library downloads MODE                       the music download mode ("on_play", "all")
//   service offer ID KIND TITLE [optional]       a package the service offers (one small file)
//   service refuse ID on|off                     the service refuses the package's archive
//   downloads install ID                         the package service installs the offer;
//                                                frames until its job ends or waits to try
//                                                again
//   service archive ID NAME SONGS [DATE] [SYNC] [GAMES]
//                                                a pack of the outside pack archive the
//                                                service serves (the pack-archive client is
//                                                pointed at it); GAMES comma-separated
//   service noteskin ID TITLE LOOK               a noteskin package the service offers, carrying
//                                                a styled look's art and settings, standing on
//                                                the product's base
//   archive settle                               frames until no job of the pack-archive
//                                                client downloads or unpacks
//   archive fault ID none|cut|refused            how the archive serves the pack's download

#include <optional>
#include <string>
#include <vector>

namespace qlv::app {

struct Command;
class Session;

bool IsLibraryCommand(const std::string& name);
// A check of the command's words ("" when they stand).
std::string LibraryCommandProblem(const std::string& name, const std::vector<std::string>& args);
// The group a `service pack` command puts on the wheel (its title), for the check of `select`.
std::string LibraryPackGroup(const Command& c);
// Runs one command; the failed expectation's text, or nothing.
std::optional<std::string> RunLibraryCommand(const Command& c, Session& session);

}  // namespace qlv::app
