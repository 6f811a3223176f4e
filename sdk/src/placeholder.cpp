// placeholder so the sdk target has a source until the SDK lands
namespace QGame {}
