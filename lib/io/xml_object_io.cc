// XML object files (see xml_object_io.h): one document frame for every
// field type, the Object element written by the field's own XML form.
#include "io/xml_object_io.h"

namespace Veltra {

void writeXMLObjectDocument(const std::string& file, const std::string& root,
                            ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                            const std::function<void(ZAM::XMLWriter&)>& object) {
  ZAM::XMLFileWriter out(file);
  ZAM::push(out, root);
  ZAM::write(out, "FileXML", file_xml);
  ZAM::write(out, "RecordXML", record_xml);
  ZAM::push(out, "Object");
  object(out);
  ZAM::pop(out);
  ZAM::pop(out);
  out.close();
}

void writeXMLObject(const std::string& file, const std::string& root,
                    ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  writeXMLObjectDocument(file, root, file_xml, record_xml, [&u](ZAM::XMLWriter& xml) {
    for (int mu = 0; mu < u.size(); ++mu) {
      ZAM::push(xml, "elem");
      xml << u[mu];
      ZAM::pop(xml);
    }
  });
}

}  // namespace Veltra
