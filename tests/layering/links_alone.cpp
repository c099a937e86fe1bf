// Linked with every object of one toolkit library and the libraries below it
// (cmake/FolvoLibrary.cmake, folvo_links_alone): that the program links is the check.
int main() { return 0; }
