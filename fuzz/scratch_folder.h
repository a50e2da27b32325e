// scratch_folder.h -- the fuzz targets that read files work inside a private temporary folder.
#pragma once

// Makes a fresh folder under the system's temporary one, makes it the working directory and removes
// it when the process exits normally; the targets delete their own files after every input. Aborts
// when the folder cannot be made: a fuzz run in the wrong directory would write into the tree.
void enter_scratch_folder();
