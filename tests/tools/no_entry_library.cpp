// A loadable library without the application entry, to test how the launcher reports that.
extern "C" int tulvex_unrelated_symbol()
{
    return 42;
}
