"""What the tree's checks read as C and C++ source: every suffix a compiler or an include takes,
headers, sources, inline and template parts, and the templates CMake makes headers from."""
import pathlib

SOURCE_SUFFIXES = frozenset({".c", ".cc", ".cpp", ".cxx", ".c++", ".cppm", ".ixx", ".h", ".hh", ".hpp",
                             ".hxx", ".h++", ".ipp", ".inl", ".tpp", ".txx", ".tcc"})


def is_source(path):
    """True for a C or C++ source or header, or a template of one (NAME.h.in)."""
    path = pathlib.PurePath(path)
    suffix = path.suffix.lower()
    if suffix == ".in":
        suffix = pathlib.PurePath(path.stem).suffix.lower()
    return suffix in SOURCE_SUFFIXES
