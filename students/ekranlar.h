#pragma once

namespace kres {

// Registers the screens of this library with the main window's registry:
// "TfrmOgrenci" (single instance; each use lists the students again),
// "TfrmTumOgrenciler", "TfrmOgrenciSec" and "TfrmOgrenciDonem" (arguments
// "donemid" and "donemsube", else the term selected in the term list and the
// active branch). Done at start-up on its own; calling it again is harmless.
void ogrenciEkranlariniKaydet();

} // namespace kres
